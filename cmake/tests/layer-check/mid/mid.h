/*
 * Declares mid(), which high() adds to peer() for its result.
 */
#pragma once
int mid();
