#pragma once
// The plug-in format a build is made for; the host adapter passes it to the core.

enum EAPI : int
{
  kAPIVST2 = 0,
  kAPIVST3 = 1,
  kAPIAU = 2,
  kAPIRTAS = 3,
  kAPIAAX = 4,
  kAPIApp = 5
};
