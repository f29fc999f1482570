#include "app/widgets/SheetRights.h"

#include "store/AppViewModel.h"

#include <QAbstractButton>
#include <QDebug>
#include <QEvent>
#include <QHBoxLayout>
#include <QLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

// Shows and hides the frame with the button it holds, so a hidden button leaves no gap behind.
class FollowsVisibility : public QObject {
public:
    FollowsVisibility(QWidget *gate, QObject *button) : QObject(button), m_gate(gate) { }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::ShowToParent)
            m_gate->show();
        else if (event->type() == QEvent::HideToParent)
            m_gate->hide();
        return false;
    }

private:
    QWidget *m_gate;
};

} // namespace

namespace SheetRights {

void follow(QAbstractButton *confirm, AppViewModel &store, std::function<bool()> allowed)
{
    QWidget *parent = confirm->parentWidget();
    QLayout *layout = parent ? parent->layout() : nullptr;
    auto *gate = new QWidget(parent);
    gate->setObjectName(u"rightsGate"_s);
    gate->setSizePolicy(confirm->sizePolicy());
    // The frame takes the button's place in its row (searched through the nested layouts).
    QLayoutItem *replaced = layout ? layout->replaceWidget(confirm, gate) : nullptr;
    if (!replaced) {
        qWarning() << "a sheet's button to follow the rights is not laid out:" << confirm->text();
        delete gate;
        return;
    }
    delete replaced;
    const bool hiddenBySheet = confirm->isHidden() && confirm->testAttribute(Qt::WA_WState_ExplicitShowHide);
    auto *row = new QHBoxLayout(gate);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(confirm);
    if (hiddenBySheet)
        gate->hide();
    else if (parent->isVisible())
        gate->show();
    confirm->installEventFilter(new FollowsVisibility(gate, confirm));
    const auto judge = [gate, allowed = std::move(allowed)] {
        const bool may = allowed();
        gate->setEnabled(may);
        // A disabled button without a tooltip of its own passes the question on to its frame.
        gate->setToolTip(may ? QString() : u"You don't have permission to make this change."_s);
    };
    QObject::connect(&store, &AppViewModel::accountMembersChanged, gate, judge);
    judge();
}

void follow(QAbstractButton *confirm, AppViewModel &store, AppTabPermissionKey module, bool editing)
{
    follow(
        confirm, store, [&store, module, editing] { return editing ? store.canEdit(module) : store.canAdd(module); });
}

} // namespace SheetRights
