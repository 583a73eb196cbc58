// The print-form register's rules as tables of cases: the name of a new form, the files of
// the print-form folder a form may use, the proposed file name and the wizard's layouts.
#include "ostrel/documents/tfrmformularrules.h"

#include "core/exception.h"
#include "core/report/reportlayoutformat.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ostrel::documents;

// Blanks decide only whether there is a name; they are not trimmed from it. "  Faktura " comes
// back unchanged, while three blanks give std::nullopt, the same as a cancelled prompt.
TEST(FormularRules, ANewFormsNameIsKeptAsTypedUnlessBlank)
{
    const struct {
        std::optional<QString> typed;
        std::optional<QString> name;
    } cases[] = {
        {std::nullopt, std::nullopt},
        {QString(), std::nullopt},
        {QStringLiteral("   "), std::nullopt},
        {QStringLiteral("Faktura"), QStringLiteral("Faktura")},
        {QStringLiteral("  Faktura "), QStringLiteral("  Faktura ")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NewFormName(c.typed), c.name) << c.typed.value_or(QStringLiteral("<avbrutt>")).toStdString();
}

TEST(FormularRules, OnlyBareFilesOfTheFolderItselfAreUsed)
{
    QTemporaryDir root;
    // The print-form folder lies below the temporary root, which leaves the root itself as a place
    // outside it.
    const QString folder = FormFolder(root.path());
    QDir().mkpath(folder + QStringLiteral("/under"));
    // Empty files will do, because the rules look at where a file lies and whether it exists, not
    // at its content.
    for (const QString& f : {QStringLiteral("/Faktura.orl"), QStringLiteral("/under/Annen.orl")}) {
        QFile file(folder + f);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // The file really exists, so its refusal below can come only from its place.
    QFile outside(root.filePath(QStringLiteral("Hemmelig.orl")));
    ASSERT_TRUE(outside.open(QIODevice::WriteOnly));

    // Choosing a file: in the folder itself, never below it or elsewhere.
    EXPECT_EQ(FormFileName(folder + QStringLiteral("/Faktura.orl"), folder), QStringLiteral("Faktura.orl"));
    // The path is resolved before it is judged: "under/.." leads back to the folder itself, so the
    // file is accepted under its bare name.
    EXPECT_EQ(FormFileName(folder + QStringLiteral("/under/../Faktura.orl"), folder), QStringLiteral("Faktura.orl"));
    for (const QString& chosen : {folder + QStringLiteral("/under/Annen.orl"), root.filePath(QStringLiteral("Hemmelig.orl"))})
        EXPECT_THROW(FormFileName(chosen, folder), Exception) << chosen.toStdString();

    // A stored name: a bare name of an existing file; anything reaching elsewhere is "missing".
    EXPECT_EQ(ExistingFormFile(QStringLiteral("Faktura.orl"), folder), QDir(folder).filePath(QStringLiteral("Faktura.orl")));
    // Some of these names do lead to something on disk, such as ../Hemmelig.orl, under/Annen.orl
    // and the directory "under", yet they get the same message as the absent Mangler.orl. The
    // empty name leaves two blanks in its message.
    const struct {
        QString stored;
        QString message;
    } refused[] = {
        {QStringLiteral("Mangler.orl"), QStringLiteral("Filen Mangler.orl eksisterer ikke")},
        {QStringLiteral("../Hemmelig.orl"), QStringLiteral("Filen ../Hemmelig.orl eksisterer ikke")},
        {QStringLiteral("under/Annen.orl"), QStringLiteral("Filen under/Annen.orl eksisterer ikke")},
        {QStringLiteral("..\\Hemmelig.orl"), QStringLiteral("Filen ..\\Hemmelig.orl eksisterer ikke")},
        {QStringLiteral("under"), QStringLiteral("Filen under eksisterer ikke")},
        {QString(), QStringLiteral("Filen  eksisterer ikke")},
    };
    for (const auto& c : refused) {
        // Written out because the message is compared too; ADD_FAILURE reports a name that was
        // accepted without an exception.
        try {
            ExistingFormFile(c.stored, folder);
            ADD_FAILURE() << c.stored.toStdString();
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), c.message);
        }
    }
}

// Outer blanks are trimmed and each of / : * ? becomes an underscore, so "Inn/Ut: 1*2?" gives
// "Inn_Ut_ 1_2_.orl". A description of blanks falls back to "Formular.orl".
TEST(FormularRules, TheProposedFileNameIsTheDescriptionWithoutCharactersAFileCannotHold)
{
    const struct {
        QString description, file;
    } cases[] = {
        {QStringLiteral("Faktura"), QStringLiteral("Faktura.orl")},
        {QStringLiteral(" Kopi av Faktura "), QStringLiteral("Kopi av Faktura.orl")},
        {QStringLiteral("Inn/Ut: 1*2?"), QStringLiteral("Inn_Ut_ 1_2_.orl")},
        {QStringLiteral("  "), QStringLiteral("Formular.orl")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProposedFileName(c.description), c.file);
}

TEST(FormularRules, EveryWizardChoiceGivesALayoutThatReadsBack)
{
    // Collects the names in layout order, so one comparison covers both which bands exist and
    // their sequence.
    const auto bands = [](const ostrel::report::TReportLayout& l) {
        QStringList names;
        for (const auto& b : l.Bands)
            names << b.Name;
        return names;
    };
    // Without a wizard choice the layout starts with no bands at all.
    EXPECT_TRUE(NewFormLayout(QStringLiteral("Tom"), std::nullopt).Bands.empty());
    // Header, address, lines and totals are on by default, so switching on the footer is enough to
    // get all six bands.
    TFormWizardChoice all;
    all.PageFooter = true;
    all.Landscape = true;
    TFormWizardChoice none;
    none.PageHeader = none.Address = none.Lines = none.Totals = none.PageFooter = false;
    TFormWizardChoice linesOnly = none;
    // This one choice brings two bands, the column headings and the lines themselves.
    linesOnly.Lines = true;
    const struct {
        TFormWizardChoice choice;
        QStringList bands;
    } cases[] = {
        {all, {QStringLiteral("Sidehode"), QStringLiteral("Adresse"), QStringLiteral("Kolonner"), QStringLiteral("Linjer"),
               QStringLiteral("Sum"), QStringLiteral("Sidefot")}},
        {none, {}},
        {linesOnly, {QStringLiteral("Kolonner"), QStringLiteral("Linjer")}},
    };
    for (const auto& c : cases) {
        const auto layout = NewFormLayout(QStringLiteral("Ordre"), c.choice);
        EXPECT_EQ(bands(layout), c.bands);
        const QString text = ostrel::report::WriteLayout(layout);
        // Writing, parsing and writing again must give the same text, which also holds the layout
        // without bands to the format.
        EXPECT_EQ(ostrel::report::WriteLayout(ostrel::report::ParseLayout(text)), text);
    }
}
