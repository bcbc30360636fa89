// Built only by scripts/checks/layers.sh: a file of a probe target that includes one header
// (LINVEX_PROBE_HEADER), which compiles only when the target links that header's library.
#include LINVEX_PROBE_HEADER
