// The payloads the image proposal gallery draws (kept out of the gallery's file, which moc reads).
#pragma once

inline constexpr const char* kImageGalleryPoster = R"({"proposalId":"p1","creativeBrief":"A bright spring sale poster for the shop window.",
  "subject":"Spring sale at Bloom & Co","selectedConceptId":"a",
  "concepts":[{"conceptId":"a","title":"Bold and bright","concept":"One huge headline over the window display.",
               "visualDirection":"Saturated tulip colours, big type.","expandedPrompt":"A shop window full of tulips, shot straight on.",
               "copySlots":[{"id":"h1","role":"headline","text":"Spring sale"},{"id":"c1","role":"call_to_action","text":"This weekend only"}]},
              {"conceptId":"b","title":"Soft and airy","concept":"Pastel tones and a quiet headline."},
              {"conceptId":"c","title":"Film photo","feasible":false,"unavailableReason":"I need a photo of the shop for this one."}],
  "effortOptions":[{"id":"low","label":"Quick","costLine":"About 1 credit"},{"id":"medium","label":"Medium effort","costLine":"About 3 credits"},
                   {"id":"high","label":"Full design","costLine":"About 8 credits"}],
  "brandState":{"kitFound":false,"logoAsset":"none","reason":"No brand kit yet. Set up a brand kit to use your colours."},
  "poster":{"family":"offer","composition":"ticket-stub","mood":"warm","treatment":"photo","delivered":false,
            "why":"A sale reads best with one big headline over a bright photo.",
            "copySlots":[{"id":"h1","role":"headline","text":"Spring sale"},{"id":"c1","role":"call_to_action","text":"This weekend only"}],
            "facts":[{"kind":"date","value":"Sat 21 – Sun 22 March"},{"kind":"amount","value":"20% off"}],
            "notes":["The prices stay exactly as you wrote them."],
            "pictureChoice":{"source":"library","picked":"pic-2","options":[{"id":"pic-1","thumbnailUrl":"gallery://1","line":"A shop front at dusk"},
                                                                            {"id":"pic-2","thumbnailUrl":"gallery://2","line":"Tulips in the window"},
                                                                            {"id":"pic-3","thumbnailUrl":"gallery://3","line":"The team"}]},
            "photoOverrideArtifactId":"pic-2",
            "frameChoice":{"picked":"f1","suggested":"f1","unframed":["wide"],
                           "options":[{"id":"f1","thumbnailUrl":"gallery://4","line":"The gold border from your kit","shapeFits":true},
                                      {"id":"f2","thumbnailUrl":"gallery://5","line":"Leafy corners","shapeLabel":"tall","shapeFits":false}]},
            "peopleOnPoster":true}})";

inline constexpr const char* kImageGalleryPlain = R"({"creativeBrief":"A warm photo of the shop for the feed.",
                "subject":"Morning at the flower shop","aspectRatio":"wide","includeLogo":true,"logoCorner":"top-right",
                "brandState":{"kitFound":true,"kitName":"Bloom","colorsAvailable":true,"logoAsset":"logo.png"},
                "concepts":[{"conceptId":"a","title":"Golden hour","concept":"Low sun through the window.","visualDirection":"Warm light, soft focus."},
                            {"conceptId":"b","title":"Clean and white","concept":"Bright, airy, minimal."}]})";
