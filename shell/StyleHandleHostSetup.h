#pragma once

// Gives the style handles the application's views, project and hub.
void InstallStyleHandleHost();
