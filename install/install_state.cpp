/*
 * Defines the single install state that the steps share.
 */
#include "install/install_state.h"

InstallState installState;
