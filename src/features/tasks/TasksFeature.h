#pragma once

// Registers the maintenance task screens with the application shell.
void registerTasksFeature();
