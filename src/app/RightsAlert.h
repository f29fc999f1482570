#pragma once

class QString;
class QWidget;

// Says that the signed-in member's role does not allow what was just asked. Screens hide what a
// member may not do; this is for a request that gets through anyway (a confirmation or a form that
// was up when the member's rights changed), so that a refused change never passes in silence.
namespace RightsAlert {
// `what` completes "You don't have permission to …", as in "delete guests".
void show(QWidget *over, const QString &what);
} // namespace RightsAlert
