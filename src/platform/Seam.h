// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdio>
#include <cstdlib>

namespace platform {

// One seam: the implementation of T the program reaches through it, installed by
// startup::installDesktopSeams in the program and by a test's doubles in tests. The program reads it
// as seam(); a seam left empty is a wiring mistake of the program or of a test, never a user's: it
// ends the process with a line that names it. Each seam is one object of this type beside its
// interface, constant-initialized, so it is usable before main.
template <class T> class Seam {
public:
    explicit constexpr Seam(const char* what) : m_what(what) {}
    Seam(const Seam&) = delete;
    Seam& operator=(const Seam&) = delete;

    // The installed implementation.
    T& operator()() const {
        if (!m_implementation) {
            std::fprintf(stderr, "velmora: no %s installed\n", m_what);
            std::abort();
        }
        return *m_implementation;
    }
    // The installed implementation, or nullptr: for a seam that may stay empty.
    T* installed() const { return m_implementation; }
    // Installs implementation (not owned; nullptr empties the seam).
    void install(T* implementation) { m_implementation = implementation; }

    // Installs an implementation for as long as it lives, then puts back the one it replaced: a test's
    // double never outlives the test.
    class Scoped {
    public:
        Scoped(Seam& seam, T* implementation) : m_seam(seam), m_previous(seam.installed()) {
            seam.install(implementation);
        }
        ~Scoped() { m_seam.install(m_previous); }
        Scoped(const Scoped&) = delete;
        Scoped& operator=(const Scoped&) = delete;

    private:
        Seam& m_seam;
        T* m_previous;
    };

private:
    T* m_implementation = nullptr;
    const char* m_what;
};

} // namespace platform
