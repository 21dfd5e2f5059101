/*
 * Defines the program-wide tool settings, constant-initialised, so ready before any dynamic
 * initialisation.
 */
#include "state/Settings.h"

ToolSettingsState ToolSettings;
