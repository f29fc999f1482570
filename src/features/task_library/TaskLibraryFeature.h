#pragma once

// Registers the task library, import and task list sheets with the application shell.
void registerTaskLibraryFeature();
