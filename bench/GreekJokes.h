// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The benchmarks' collection: the largest the program allows, of Greek jokes made up from a fixed
// word list by a fixed pseudo-random sequence, so every run and every benchmark measures the same data.
#include "db/CollectionWriter.h"

#include <QString>
#include <QStringList>

namespace benchjokes {

using namespace Qt::Literals::StringLiterals;

inline constexpr int kJokes = 32766;
inline constexpr int kTextLength = 600;

// Deterministic pseudo-random numbers (the same collection on every run).
struct Lcg {
    quint64 state = 0x5eed1234abcdULL;
    quint32 next(quint32 bound) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return quint32(state >> 33) % bound;
    }
};

inline const QStringList kWords = {
    u"ο"_s,           u"η"_s,        u"το"_s,       u"και"_s,       u"με"_s,        u"στο"_s,
    u"στη"_s,         u"για"_s,      u"από"_s,      u"δεν"_s,       u"γιατρός"_s,   u"δάσκαλος"_s,
    u"μαθητής"_s,     u"γιαγιά"_s,   u"παππούς"_s,  u"σκύλος"_s,    u"γάτα"_s,      u"θάλασσα"_s,
    u"βουνό"_s,       u"χωριό"_s,    u"καφενείο"_s, u"λεωφορείο"_s, u"σχολείο"_s,   u"ταβέρνα"_s,
    u"ρωτάει"_s,      u"απαντάει"_s, u"λέει"_s,     u"φωνάζει"_s,   u"γελάει"_s,    u"τρέχει"_s,
    u"κοιτάζει"_s,    u"μικρός"_s,   u"μεγάλη"_s,   u"ωραίο"_s,     u"παράξενος"_s, u"θυμωμένη"_s,
    u"ευτυχισμένο"_s, u"προϊόν"_s,   u"σήμερα"_s,   u"αύριο"_s,     u"χθες"_s,      u"πάντα"_s,
    u"ποτέ"_s,        u"ίσως"_s,     u"βέβαια"_s,   u"αμέσως"_s,    u"Γιώργος"_s,   u"Μαρία"_s,
    u"Τοτός"_s,       u"Ελένη"_s,    u"Κώστας"_s,   u"Δήμητρα"_s,   u"Άρης"_s,      u"Ύδρα"_s,
    u"ψωμί"_s,        u"νερό"_s,     u"κρασί"_s,    u"τυρί"_s,      u"ελιές"_s,     u"καρπούζι"_s,
    u"φεγγάρι"_s,     u"ήλιος"_s,    u"ΠΟΛΥ"_s,     u"ΑΣΤΕΙΟ"_s,    u"καλησπέρα"_s, u"ευχαριστώ"_s,
    u"παρακαλώ"_s,    u"συγγνώμη"_s, u"ξαφνικά"_s,
};
inline const QStringList kCategories = {u"Γιατροί"_s, u"Σχολείο"_s,    u"Ο \"Τοτός\""_s, u"Ζώα"_s,
                                        u"Δουλειά"_s, u"Οικογένεια"_s, u"Ταξίδια"_s,     u"Αθλητικά"_s,
                                        u"Άνεμοι"_s,  u"Ψαράδες"_s,    u"Ήρωες"_s,       u"Ωδεία"_s};

inline QString sentence(Lcg& rng) {
    const int n = 6 + int(rng.next(10));
    QString s;
    for (int i = 0; i < n; ++i) {
        if (i)
            s += u' ';
        s += kWords.at(int(rng.next(quint32(kWords.size()))));
    }
    s[0] = s[0].toUpper();
    static const QStringList ends{u"."_s, u"!"_s, u";"_s, u"..."_s};
    return s + ends.at(int(rng.next(4)));
}

inline QString jokeText(Lcg& rng) {
    QString text;
    while (text.size() < kTextLength) {
        if (!text.isEmpty())
            text += rng.next(3) == 0 ? u"\r\n— "_s : u" "_s;
        // One joke in about twenty-five greets somebody, in one of its spellings.
        if (rng.next(90) == 0) {
            static const QStringList hello{u"Καλημέρα"_s, u"καλημέρα"_s, u"ΚΑΛΗΜΕΡΑ"_s, u"καλημερα"_s};
            text += hello.at(int(rng.next(4))) + u", "_s;
        }
        text += sentence(rng);
    }
    return text.left(kTextLength);
}

// Writes kJokes jokes (ids 1..kJokes) to a new collection at path.
inline void writeCollection(const QString& path) {
    db::CollectionWriter::create(path);
    db::CollectionWriter writer(path);
    writer.begin();
    Lcg rng;
    for (int id = 1; id <= kJokes; ++id) {
        QString title = sentence(rng).left(40);
        writer.addJoke({id, title, kCategories.at(int(rng.next(quint32(kCategories.size())))), jokeText(rng),
                        u"j%1"_s.arg(id)});
    }
    writer.commit();
}

} // namespace benchjokes
