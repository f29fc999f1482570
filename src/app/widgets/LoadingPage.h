#pragma once

class QString;
class QWidget;

// The page a screen shows while its records load: a turning spinner over `text`, both centred
// in the page.
QWidget *loadingPage(const QString &text, QWidget *parent);
