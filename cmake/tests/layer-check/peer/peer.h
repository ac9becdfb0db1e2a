/*
 * Declares peer(), which builds on low() without needing mid().
 */
#pragma once
int peer();
