#pragma once

#include <QList>

class Feature;

// Every feature of the application, in the order they register with a window's shell. The
// application hands them to its window (CorvantaApp::setFeatures); a test that needs one feature
// registers that one with its own shell instead.
QList<Feature *> corvantaFeatures();
