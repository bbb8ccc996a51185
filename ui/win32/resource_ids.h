/* Resource ids of the program file, shared by its .rc script and the windows that load them. */
#pragma once

#define BNX_IDI_PROGRAM 1 /* the program icon: file icon, title bar, About window */
#define BNX_IDC_HAND 2    /* the hand cursor of the link labels */
