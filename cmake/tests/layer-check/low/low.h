/*
 * Declares low(), whose result mid() and peer() each add to.
 */
#pragma once
int low();
