/*
 * The Line_Set number, 1 until a settings value replaces it.
 */
#include "globals/LineSetting.h"

int g_nLineSet = 1;
