#include "app/RightsAlert.h"

#include <QMessageBox>

using namespace Qt::Literals::StringLiterals;

namespace RightsAlert {

void show(QWidget *over, const QString &what)
{
    auto *alert = new QMessageBox(QMessageBox::Warning, u"Not Allowed"_s,
        u"You don't have permission to %1."_s.arg(what), QMessageBox::Ok, over);
    alert->setObjectName(u"notAllowedAlert"_s);
    alert->setInformativeText(u"An administrator of your account can change your role."_s);
    alert->setTextFormat(Qt::PlainText);
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->setWindowModality(Qt::WindowModal);
    alert->open();
}

} // namespace RightsAlert
