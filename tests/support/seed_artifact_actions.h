// The artifact panel's header actions on the local stand-in service. On the authentication host:
// - GET /oauth/connections: X and LinkedIn (as "linkedinCommunity") connected, a disconnected
//   "facebook" provider account; under "data".
// - GET /oauth/product-connections: "meta_instagram" connected, "meta_facebook" waiting for a Page
//   ("pending_assets"); under "data".
#pragma once
