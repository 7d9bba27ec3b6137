#pragma once
// Identity of the host application, found from its name.

enum EHostId : int
{
  kHostUninit = -1,
  kHostUnknown = 0,
  kHostReaper = 1,
  kHostProTools = 2,
  kHostCubase = 3,
  kHostNuendo = 4,
  kHostCakewalk = 5,
  kHostVegas = 6,
  kHostFruity = 7,
  kHostSamplitude = 8,
  kHostLive = 9,
  kHostMelodyne = 12,
  kHostVSTManLib = 13,
  kHostAULab = 14,
  kHostForte = 15,
  kHostChainer = 16,
  kHostAudition = 17,
  kHostOrion = 18,
  kHostSAWStudio = 20,
  kHostLogic = 21,
  kHostGarageBand = 22,
  kHostDigitalPerformer = 23,
  kHostStandalone = 24,
  kHostAudioMulch = 25,
  kHostPreSonus = 26,
  kHostVST3TestHost = 27,
  kHostArdour = 28,
  kHostWavelab = 29,
  kHostReason = 30,
  kHostGwVst = 31,
  kHostWaveform = 32,
  kHostBitwig = 33,
  kHostAudacity = 34,
  kHostAcoustica = 35,
  kHostPluginDoctor = 36,
  kHostIZotopeRX = 37,
  kHostSaviHost = 38,
  kHostBlueCat = 39
};

// Writes the lower-cased copy of src, with its terminator, into dst (which must hold
// strlen(src) + 1 bytes).
void ToLower(char* dst, const char* src);

// The host identifier whose key is found first in the lower-cased name; kHostUnknown
// when none is. Only the first 255 bytes of the name are searched.
EHostId LookUpHost(const char* name);
