// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class QAudioSink;
class QIODevice;

namespace sound {

// Starts sink as QAudioSink::start() does. The first sink of the process also makes Qt's connection to
// the PulseAudio (or PipeWire) server, which names every stream of the process: it is made under the
// program's name, icon and media role, as the recordings' streams are, so that the desktop's sound
// settings show "velmora" and remember its volume, rather than a name that changes with each run.
QIODevice* startNamedSink(QAudioSink& sink);

} // namespace sound
