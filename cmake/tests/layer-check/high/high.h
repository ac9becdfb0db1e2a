/*
 * Declares high(), the sum built on both mid() and peer().
 */
#pragma once
int high();
