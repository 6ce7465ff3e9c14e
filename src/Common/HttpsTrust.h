#pragma once

class QNetworkRequest;

// Certificate trust of the HTTPS requests to the cloud services: the system's authorities plus
// the authority file that the configuration names (AppConfig::tlsCaFile). Peers are always
// verified; nothing here ignores a certificate error.
namespace HttpsTrust {

void apply(QNetworkRequest& request);

} // namespace HttpsTrust
