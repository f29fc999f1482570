#include "CrewFixture.h"
#include "app/ui/Label.h"
#include "app/ui/NumberField.h"
#include "app/ui/PillButton.h"
#include "app/ui/SymbolButton.h"
#include "features/crew/AddCertView.h"
#include "features/crew/AddCrewView.h"
#include "features/crew/CountryMenu.h"
#include "features/crew/SensitiveFields.h"
#include "model/LocaleFormat.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using Section = AddCrewView::Section;
using OptionalDate = AddCrewView::OptionalDate;

// The member form (sections, masking, countries, tax type, saving, removing) and the
// certificate form (defaults, the built record, attachments).
class TestCrewForms : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { QLocale::setDefault(QLocale::system()); }

    void newFormStartsAsDocumented()
    {
        CrewFixture f;
        AddCrewView form(*f.store);
        QCOMPARE(form.windowTitle(), u"Add Crew Member"_s);
        QVERIFY(form.isOpen(Section::basic));
        QVERIFY(!form.isOpen(Section::banking));
        QCOMPARE(form.rolePicker()->currentText(), u"Deckhand"_s);
        QVERIFY(form.activeSwitch()->isChecked());
        QVERIFY(!form.dateSwitch(OptionalDate::embark)->isChecked());
        QCOMPARE(form.countryMenu(u"nationality"_s)->shownText(), u"Country"_s);
        QCOMPARE(form.maritalPicker()->currentText(), u"—"_s);
        QCOMPARE(form.taxTypePicker()->currentText(), u"Tax ID"_s);
        QCOMPARE(form.taxNumberTitle()->text(), u"Tax ID"_s);
        QCOMPARE(form.field(u"currency"_s)->text(), u"USD"_s);
        QVERIFY(!form.saveButton()->isEnabled());
        QVERIFY(!form.removeButton());
        form.field(u"lastName"_s)->setText(u" "_s); // a blank counts as filled
        QVERIFY(form.saveButton()->isEnabled());
    }

    void maskedFieldsAndCountries()
    {
        CrewFixture f;
        AddCrewView form(*f.store);
        SensitiveField *iban = form.sensitive(u"bankIban"_s);
        QCOMPARE(iban->shownText(), u"IBAN"_s); // the placeholder while empty
        iban->setRevealed(true);
        iban->editor()->setText(u"GB29NWBK60161331926819"_s);
        QCOMPARE(iban->value(), u"GB29NWBK60161331926819"_s);
        iban->setRevealed(false);
        QCOMPARE(iban->shownText(), QString(18, u'•') + u"6819"_s);
        QCOMPARE(iban->revealButton()->toolTip(), u"Reveal IBAN"_s);
        iban->setRevealed(true);
        form.setOpen(Section::banking, true); // shown again: masked again
        QVERIFY(!iban->isRevealed());

        CountryMenu *nationality = form.countryMenu(u"nationality"_s);
        nationality->setValue(u"gb"_s);
        QCOMPARE(nationality->shownText(), u"United Kingdom"_s);
        QCOMPARE(nationality->checkedEntry(), u"GB"_s);
        nationality->setValue(u"Atlantis"_s);
        QCOMPARE(nationality->shownText(), u"Atlantis"_s);
        QVERIFY(!nationality->checkedEntry());
        nationality->choose(QString());
        QCOMPARE(nationality->checkedEntry(), QString());
    }

    void taxTypeFollowsResidenceOnlyWhileNumberIsEmpty()
    {
        CrewFixture f;
        AddCrewView form(*f.store);
        CountryMenu *residence = form.countryMenu(u"taxIdCountry"_s);
        residence->choose(u"GB"_s);
        QCOMPARE(form.taxNumberTitle()->text(), u"NIN"_s);
        residence->choose(u"DE"_s);
        QCOMPARE(form.taxTypePicker()->currentText(), u"TIN"_s);
        residence->choose(u"JP"_s);
        QCOMPARE(form.taxTypePicker()->currentText(), u"Tax ID"_s);
        form.sensitive(u"taxIdNumber"_s)->setValue(u" "_s);
        residence->choose(u"US"_s);
        QCOMPARE(form.taxTypePicker()->currentText(), u"Tax ID"_s);

        // Loading never runs the reaction.
        CrewMember stored = f.member(u"Ann"_s);
        stored.taxIdCountry = u"US"_s;
        stored.taxIdType = CrewTaxIDType::other;
        AddCrewView edit(*f.store, stored);
        QCOMPARE(edit.taxTypePicker()->currentText(), u"Tax ID"_s);
    }

    void saveMapsTheFormOntoTheMember()
    {
        CrewFixture f;
        AddCrewView form(*f.store);
        form.field(u"firstName"_s)->setText(u"  Ann "_s);
        form.field(u"phone"_s)->setText(u"+44 7700 900123"_s);
        form.field(u"dayRate"_s)->setText(u"450.5"_s);
        form.field(u"annualSalary"_s)->setText(u"a lot"_s);
        form.dateSwitch(OptionalDate::hire)->setChecked(true);
        form.datePicker(OptionalDate::hire)->setDate(QDate(2025, 3, 1));
        form.datePicker(OptionalDate::birth)->setDate(QDate(1990, 1, 1)); // its switch stays off
        form.countryMenu(u"homeCountry"_s)->choose(u"FR"_s);
        form.sensitive(u"bankAccountNumber"_s)->setValue(u"12345678"_s);
        // An amount that is no number is not saved as 0: its folded section opens to say so.
        QVERIFY(!form.isOpen(AddCrewView::Section::employment));
        form.save();
        QVERIFY(f.store->crewMembers().isEmpty());
        QVERIFY(form.isOpen(AddCrewView::Section::employment));
        QCOMPARE(form.field(u"annualSalary"_s)->text(), u"a lot"_s);
        form.field(u"annualSalary"_s)->clear();
        form.save();
        QCOMPARE(f.store->crewMembers().size(), 1);
        const CrewMember saved = f.store->crewMembers().first();
        QCOMPARE(saved.firstName, u"  Ann "_s);
        QCOMPARE(saved.vesselID, f.vessel.id);
        QCOMPARE(saved.dayRate, 450.5);
        QCOMPARE(saved.annualSalary, 0.0);
        QCOMPARE(saved.dateOfHire->date(), QDate(2025, 3, 1));
        QVERIFY(!saved.dateOfBirth);
        QVERIFY(!saved.embarkDate);
        QCOMPARE(saved.homeCountry, u"FR"_s);
        QCOMPARE(saved.bankAccountNumber, u"12345678"_s);
        QVERIFY(saved.certifications.isEmpty());
    }

    void editKeepsWhatTheFormDoesNotShow()
    {
        CrewFixture f;
        CrewMember stored = f.member(u"Ann"_s);
        stored.dayRate = 123.456;
        stored.annualSalary = -20;
        stored.disembarkDate = CrewFixture::inDays(-3);
        stored.embarkDate = CrewFixture::inDays(-30);
        stored.certifications = {CrewFixture::cert(CertificationType::mca, 40)};
        stored.currency = QString();
        f.add(stored);
        const Vessel other = f.addVessel(u"Borealis"_s);
        f.store->setSelectedVesselID(std::nullopt); // an edit needs no selection

        AddCrewView form(*f.store, stored);
        QCOMPARE(form.windowTitle(), u"Edit Crew Member"_s);
        QCOMPARE(form.field(u"dayRate"_s)->text(), LocaleFormat::fieldText(123.456)); // as stored
        QCOMPARE(form.field(u"annualSalary"_s)->text(), QString());
        QCOMPARE(form.field(u"currency"_s)->text(), u"USD"_s);
        QVERIFY(form.dateSwitch(OptionalDate::embark)->isChecked());
        form.field(u"phone"_s)->setText(u"555"_s);
        form.save();
        CrewMember saved = *f.store->collection<CrewMember>().find(stored.id);
        QCOMPARE(saved.phone, u"555"_s);
        QCOMPARE(saved.dayRate, 123.456); // untouched amounts keep their stored value
        QCOMPARE(saved.annualSalary, -20.0);
        QCOMPARE(saved.vesselID, f.vessel.id);
        QCOMPARE(saved.disembarkDate, stored.disembarkDate);
        QCOMPARE(saved.embarkDate, stored.embarkDate);
        QCOMPARE(saved.certifications, stored.certifications);

        f.store->setSelectedVesselID(other.id);
        AddCrewView again(*f.store, saved);
        QTest::keyClicks(again.field(u"dayRate"_s), u"7"_s); // typed: "123.4567" or "123,4567"
        again.save();
        saved = *f.store->collection<CrewMember>().find(stored.id);
        QCOMPARE(saved.dayRate, 123.4567);
        QCOMPARE(saved.vesselID, f.vessel.id);
    }

    // Amounts typed as the desktop's locale writes them reach the member; a text that is no
    // number is 0, and the field says so while it stands.
    void typedAmountsAreStored_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("amount");
        QTest::newRow("German salary") << u"de_DE"_s << u"85.000,75"_s << 85000.75;
        QTest::newRow("German day rate") << u"de_DE"_s << u"1.234,5"_s << 1234.5;
        QTest::newRow("a point under German") << u"de_DE"_s << u"450.5"_s << 450.5;
        QTest::newRow("English grouped") << u"en_US"_s << u"1,234.50"_s << 1234.5;
        QTest::newRow("negative") << u"en_US"_s << u"-20"_s << -20.0;
        QTest::newRow("a currency sign") << u"en_US"_s << u"$5"_s << 0.0;
        QTest::newRow("a misplaced comma") << u"en_US"_s << u"12,5"_s << 0.0;
    }
    void typedAmountsAreStored()
    {
        QFETCH(QString, locale);
        QFETCH(QString, text);
        QFETCH(double, amount);
        QLocale::setDefault(QLocale(locale));
        CrewFixture f;
        CrewMember stored = f.member(u"Ann"_s);
        f.add(stored);
        AddCrewView form(*f.store, stored);
        for (const QString &key : {u"dayRate"_s, u"annualSalary"_s}) {
            QLineEdit *field = form.field(key);
            field->selectAll();
            QTest::keyClicks(field, text);
            QCOMPARE(qobject_cast<ui::NumberField *>(field)->isAcceptable(), amount != 0);
        }
        form.save();
        const CrewMember saved = *f.store->collection<CrewMember>().find(stored.id);
        QCOMPARE(saved.dayRate, amount);
        QCOMPARE(saved.annualSalary, amount);
    }

    void newMemberNeedsAVessel()
    {
        CrewFixture f;
        f.store->setSelectedVesselID(std::nullopt);
        AddCrewView form(*f.store);
        form.field(u"firstName"_s)->setText(u"Ann"_s);
        form.save();
        QVERIFY(f.store->crewMembers().isEmpty());
    }

    void removeRecordsTheDelete()
    {
        CrewFixture f;
        const CrewMember ann = f.add(f.member(u"Ann"_s));
        const CrewMember bo = f.add(f.member(u"Bo"_s));
        AddCrewView form(*f.store, ann);
        QVERIFY(form.removeButton());
        form.removeMember();
        QCOMPARE(f.store->crewMembers().size(), 1);
        QCOMPARE(f.store->crewMembers().first().id, bo.id);

        AccountMember editor;
        editor.role = TeamRole::editor;
        f.becomeMember(editor);
        AddCrewView limited(*f.store, bo);
        QVERIFY(!limited.removeButton());
    }

    void certificateFormBuildsTheRecord()
    {
        CrewFixture f;
        const CrewMember ann = f.add(f.member(u"Ann"_s));
        AddCertView form(*f.store, ann);
        QCOMPARE(form.typePicker()->currentText(), u"STCW Basic Safety"_s);
        QVERIFY(!form.issueSwitch()->isChecked());
        QVERIFY(form.expirySwitch()->isChecked());
        QCOMPARE(form.expiryPicker()->date(), QDate(2031, 6, 1));
        QVERIFY(form.customNameRow()->isHidden());
        form.typePicker()->setCurrentIndex(form.typePicker()->count() - 1);
        QVERIFY(!form.customNameRow()->isHidden());
        form.field(u"customName"_s)->setText(u" Tender "_s);
        form.typePicker()->setCurrentIndex(0);
        form.expirySwitch()->setChecked(false);
        form.field(u"issuingBody"_s)->setText(u" MCA "_s);
        const CrewCertification built = form.builtCertification();
        QCOMPARE(built.customName, u" Tender "_s);
        QCOMPARE(built.type, CertificationType::stcwBasic);
        QVERIFY(!built.expiryDate && !built.issueDate);
        QCOMPARE(built.issuingBody, u" MCA "_s);
        form.addCertificate();
        QCOMPARE(f.store->collection<CrewMember>().find(ann.id)->certifications.size(), 1);
    }

    void attachmentsAreCheckedAndStored()
    {
        CrewFixture f;
        const CrewMember ann = f.add(f.member(u"Ann"_s));
        QTemporaryDir dir;
        const auto write = [&](const QString &name, const QByteArray &bytes) {
            QFile file(dir.filePath(name));
            file.open(QIODevice::WriteOnly);
            file.write(bytes);
            return file.fileName();
        };
        AddCertView form(*f.store, ann);
        const QString big = write(u"big.pdf"_s, QByteArray());
        QFile::resize(big, 20'000'001);
        form.attachFile(big);
        QCOMPARE(form.fileError()->text(), u"File is too large (max 20 MB)."_s);
        QVERIFY(form.attachedName().isEmpty());
        form.attachFile(dir.filePath(u"missing.pdf"_s));
        QVERIFY(form.fileError()->text().startsWith(u"Could not read file: "_s));
        QVERIFY(form.builtCertification().documentName.isEmpty());

        form.attachFile(write(u"scan.pdf"_s, "%PDF-1.4 scan"));
        QVERIFY(form.fileError()->isHidden());
        QCOMPARE(form.chipName()->text(), u"scan.pdf"_s);
        form.addCertificate();
        const CrewCertification stored = f.store->collection<CrewMember>().find(ann.id)->certifications.first();
        QVERIFY(!stored.documentData);
        QCOMPARE(stored.documentName, u"scan.pdf"_s);
        QVERIFY(stored.documentPath.endsWith(u".pdf"_s));
        QVERIFY(f.store->attachments().certificateAttachmentURL(stored.documentPath, f.store->currentStorageUserKey()));

        AddCertView cleared(*f.store, ann);
        cleared.attachFile(write(u"x.png"_s, "png"));
        cleared.clearAttachment();
        QVERIFY(!cleared.builtCertification().documentData);
        QVERIFY(cleared.builtCertification().documentName.isEmpty());
    }
};

QTEST_MAIN(TestCrewForms)
#include "tst_crew_forms.moc"
