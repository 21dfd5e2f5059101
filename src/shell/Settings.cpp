/*
 * Defines the single ToolSettings object shared by the code that includes the header.
 */
#include "shell/Settings.h"

ToolSettingsState ToolSettings;
