/*
 * Turns the name a host reports into an identifier by substring search. LookUpHost takes a bounded
 * copy of the name, has ToLower fold it to lower case, and walks a constant table until a key
 * occurs somewhere in the result. Nothing is kept between calls.
 */
#include "EHostId.h"

#include <cctype>
#include <cstring>

namespace
{
constexpr int kLowerNameSize = 256;

struct HostKey
{
  // Must be written in lower case, because it is compared with a lower-cased name; a capital
  // letter here would never match.
  const char* key;
  EHostId id;
};

// Searched in this order; the first key found in the lower-cased name decides.
constexpr HostKey kHostKeys[] = {
    {"cubase", kHostCubase},
    {"reaper", kHostReaper},
    {"nuendo", kHostNuendo},
    {"cakewalk", kHostCakewalk},
    {"samplitude", kHostSamplitude},
    {"fruity", kHostFruity},
    {"live", kHostLive},
    {"melodyne", kHostMelodyne},
    {"vstmanlib", kHostVSTManLib},
    {"aulab", kHostAULab},
    {"garageband", kHostGarageBand},
    {"forte", kHostForte},
    {"chainer", kHostChainer},
    {"audition", kHostAudition},
    {"gold", kHostAudition},
    {"orion", kHostOrion},
    {"sawstudio", kHostSAWStudio},
    {"logic", kHostLogic},
    {"digital", kHostDigitalPerformer},
    {"audiomulch", kHostAudioMulch},
    {"presonus", kHostPreSonus},
    {"vst3plugintesthost", kHostVST3TestHost},
    {"protools", kHostProTools},
    {"ardour", kHostArdour},
    {"standalone", kHostStandalone},
    {"wavelab", kHostWavelab},
    {"reason", kHostReason},
    {"gwvst", kHostGwVst},
    {"waveform", kHostWaveform},
    {"bitwig studio", kHostBitwig},
    {"vegas", kHostVegas},
    {"audacity", kHostAudacity},
    {"acoustica", kHostAcoustica},
    {"plugindoctor", kHostPluginDoctor},
    {"izotope rx", kHostIZotopeRX},
    {"savihost", kHostSaviHost},
    {"blue cat's vst host", kHostBlueCat},
};
}  // namespace

void ToLower(char* dst, const char* src)
{
  size_t i = 0;
  // tolower is undefined for negative arguments other than EOF, so bytes above 127 go through
  // unsigned char first.
  for (; src[i]; ++i) dst[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(src[i])));
  dst[i] = '\0';
}

EHostId LookUpHost(const char* name)
{
  // The name is cut before ToLower sees it, since ToLower knows no size limit and would run past
  // lowerName on a longer name.
  char head[kLowerNameSize];
  const size_t length = strnlen(name, kLowerNameSize - 1);
  std::memcpy(head, name, length);
  head[length] = '\0';
  char lowerName[kLowerNameSize];
  ToLower(lowerName, head);
  // Keys match inside words too, so order matters: "Cubase Live" gives kHostCubase because that
  // key stands before "live".
  for (const HostKey& entry : kHostKeys)
    if (std::strstr(lowerName, entry.key)) return entry.id;
  return kHostUnknown;
}
