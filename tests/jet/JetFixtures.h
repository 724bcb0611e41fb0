#pragma once

#include <QString>
#include <QVariant>

// The Jet files under the shared fixtures folder, and the helpers the Jet tests share.
namespace jetfixtures {

QString dir(); // the fixtures' jet folder
bool present();
QString file(const QString& name);

// Every row of a statement run through the reader's own engine, each value as the engine gives it.
QList<QVariantList> rows(const QString& database, const QString& statement);

// Points the engine at the velmora-admin built beside the program.
void useBuiltImporter();

} // namespace jetfixtures

// Skips the test when the shared fixtures are not beside the checkout.
#define REQUIRE_JET_FIXTURES()                                                                               \
    do {                                                                                                     \
        if (!jetfixtures::present())                                                                         \
            QSKIP("The Jet fixtures (../shared/fixtures/jet) are not present beside the checkout.");         \
    } while (false)
