#include "engine/network_seats.h"

namespace mv {

TNetworkSeats NetworkSeats;

}  // namespace mv
