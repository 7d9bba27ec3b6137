#pragma once
// An open libsndfile file, closed when it goes away.
#include <sndfile.h>

#include <memory>

struct SndfileCloser
{
  void operator()(SNDFILE* file) const { sf_close(file); }
};
using SndfilePtr = std::unique_ptr<SNDFILE, SndfileCloser>;
