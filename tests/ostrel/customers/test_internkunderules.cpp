// The department frame's rules as plain values: the till configuration file against its
// reference file and in its edge cases, what a save does without an accounting unit, the bit
// sets of the department row, what the pages read and show and the texts of fixed choices;
// and the percentage a customer's article discount takes.
#include "ostrel/customers/tfrainternkunderules.h"
#include "ostrel/customers/tfrakunderabattrules.h"

#include "core/exception.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ostrel::customers;

namespace {

QByteArray Reference(const char* name)
{
    QFile file(qEnvironmentVariable("OSTREL_TEST_DATA") + QStringLiteral("/customers/") + QString::fromLatin1(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

} // namespace

// The setup file's lines come first, unchanged whatever their line ends, then the four codes.
TEST(KasseKonfigurasjon, MatchesItsReferenceFile)
{
    const QByteArray setup = "KASSE=1\nPRINTER=COM2\r\n";
    const QStringList bong = {QStringLiteral("Velkommen til Blåbær"), QStringLiteral("Storgata 1"), QString(),
                              QStringLiteral("Ærlig pris")};
    EXPECT_EQ(KasseKonfigurasjon(setup, bong), Reference("kasse_med_oppsettfil.txt"));
}

TEST(KasseKonfigurasjon, Cases)
{
    struct Case {
        QByteArray setup;
        QStringList bong;
        QByteArray expected;
    } cases[] = {
        // No setup file: only the four code lines; a first line beginning with å gets }.
        {{}, {QStringLiteral("åpent"), {}, {}, {}}, "0060000}pent\r\n0060001\r\n0060002\r\n0060003\r\n"},
        // Æ in the fourth line becomes [ after its code; Ø and ø too.
        {{}, {{}, {}, QStringLiteral("Øl og ø"), QStringLiteral("Æ")}, "0060000\r\n0060001\r\n0060002\\l og |\r\n0060003[\r\n"},
        // A setup file without a line end after its last line, and an empty line inside it.
        {"A\n\nB", {}, "A\r\n\r\nB\r\n0060000\r\n0060001\r\n0060002\r\n0060003\r\n"},
        // Letters beyond the 7-bit set travel as Windows-1252.
        {{}, {QStringLiteral("Café")}, QByteArray("0060000Caf\xE9\r\n0060001\r\n0060002\r\n0060003\r\n")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KasseKonfigurasjon(c.setup, c.bong), c.expected) << c.expected.constData();
}

// The file replaces what was there; a folder that does not exist fails with the file error.
TEST(KasseKonfigurasjon, FileIsReplacedAndAFailedWriteRaises)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Kasse.txt"));
    WriteFileRetrying(path, "gammel fil med mange linjer\r\n");
    WriteFileRetrying(path, "ny\r\n");
    EXPECT_EQ(ReadFileRetrying(path), QByteArray("ny\r\n"));
    EXPECT_THROW(WriteFileRetrying(dir.filePath(QStringLiteral("mangler/Kasse.txt")), "x"), Exception);
    EXPECT_THROW(ReadFileRetrying(dir.filePath(QStringLiteral("mangler.txt"))), Exception);
}

TEST(Regnskapsenhet, ChoiceWhenADepartmentIsSaved)
{
    struct Case {
        bool hasUnit;
        int units;
        TRegnskapsenhetValg expected;
    } cases[] = {
        {false, 0, TRegnskapsenhetValg::Behold},
        {false, 1, TRegnskapsenhetValg::TildelEneste},
        {false, 2, TRegnskapsenhetValg::Advar},
        {true, 1, TRegnskapsenhetValg::Behold},
        {true, 3, TRegnskapsenhetValg::Behold},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RegnskapsenhetVedLagring(c.hasUnit, c.units), c.expected) << c.hasUnit << " " << c.units;
}

TEST(Internkunde, BitsOfABitSet)
{
    EXPECT_EQ(WithBit(0, 4, true), 4);
    EXPECT_EQ(WithBit(7, 2, false), 5);
    EXPECT_EQ(WithBit(5, 1, true), 5);
    EXPECT_EQ(WithBit(1, 4, false), 1);
}

// The accounting-system page: a client for system 5, an export folder for the others, nothing
// before one is chosen.
TEST(Internkunde, WhatTheAccountingSystemPageShows)
{
    const struct {
        QVariant system;
        bool valgt, klient;
        const char* etikett;
    } cases[] = {
        {QVariant(), false, false, "Eksportkatalog"},
        {QVariant(QMetaType(QMetaType::Int)), false, false, "Eksportkatalog"},
        {5, true, true, "Klient"},
        {QStringLiteral("5"), true, true, "Klient"},
        {1, true, false, "Eksportkatalog"},
        {0, true, false, "Eksportkatalog"},
    };
    for (const auto& c : cases) {
        const TRegnskapssystemVisning v = RegnskapssystemVisning(c.system);
        EXPECT_EQ(v.Valgt, c.valgt) << c.system.toString().toStdString();
        EXPECT_EQ(v.Klient, c.klient) << c.system.toString().toStdString();
        EXPECT_EQ(v.Etikett, QString::fromLatin1(c.etikett));
    }
}

// Each page reads its own lists and no other's; the department row's pages read none.
TEST(Internkunde, TheListsEachPageReads)
{
    const std::pair<const char*, QStringList> cases[] = {
        {"tsOstrelPOS", {QStringLiteral("qryKasse")}},
        {"tsStatus", {QStringLiteral("qryStatus")}},
        {"tsBrukersted", {QStringLiteral("qryBetalingsformidler"), QStringLiteral("qryBax")}},
        {"tsRegnskap", {QStringLiteral("qryTilRegnskap"), QStringLiteral("qryRegnskapsenhet")}},
        {"tsGenerelt", {}},
        {"tsLogo", {}},
    };
    for (const auto& [page, lists] : cases)
        EXPECT_EQ(ListerPaaSide(QString::fromLatin1(page)), lists) << page;
}

// A stored value reads as its choice's text; a null, or a value of no choice, as the fallback.
TEST(Internkunde, TheTextsOfFixedChoices)
{
    const struct {
        const char* column;
        QVariant value;
        const char* text;
    } cases[] = {
        {"Iks_Status", 0, "Stengt"},
        {"Iks_Status", 3, "Åpen under ombygging"},
        {"Iks_Status", 4, ""},
        {"Iks_Status", QVariant(), ""},
        {"Ikk_AutentiseringType", 1, "Windows"},
        {"Ikk_AutentiseringType", 0, "SQL"},
        {"Ikk_Provider", 2, "Native"},
        {"Ikk_SynkVersjon", 1, "Ny metode - versjon 1"},
        {"Ik_Distribusjonsmodus", 1, "Ingen tildeling"},
        {"Ik_Distribusjonsmodus", 0, ""},
        {"Ik_Fakturaregel", 1, "Ved hovedkontor (Enterprise)"},
        {"Ukjent_Kolonne", 0, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ValgTekst(FasteValg(QString::fromLatin1(c.column)), c.value), QString::fromUtf8(c.text)) << c.column;
    const TValg typer = {{7, QStringLiteral("Touch")}};
    EXPECT_EQ(ValgTekst(typer, 7, QStringLiteral("7")), QStringLiteral("Touch"));
    EXPECT_EQ(ValgTekst(typer, 8, QStringLiteral("8")), QStringLiteral("8"));
}

TEST(KundeRabatt, ATypedPercentageFrom0To100)
{
    const std::pair<const char*, std::optional<double>> cases[] = {
        {"100", 100.0}, {"0", 0.0}, {" 12,5 ", 12.5}, {"100,5", std::nullopt}, {"-1", std::nullopt}, {"", std::nullopt},
        {"ti", std::nullopt}};
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(RabattProsent(QString::fromLatin1(text)), expected) << text;
}
