// Who lives on each planet. Names fit the planet's moons, weather and
// ground; the boss of each planet comes last.
#include "content/procgen/paths.h"

namespace ember::procgen {
namespace {

// The outer index is the planet number, from 0 for Pluto inwards to 9 for the Sun; the inner index
// is the roster slot, which also picks the portrait path. There are ten rows of fourteen names.
// Moving a name therefore pairs it with another portrait, and moving one into or out of the last
// slot changes who is the boss.
const std::vector<std::vector<std::string>> kNames = {
    // Pluto: the first entry is the tutorial battle's opponent.
    {"Frost Sentry", "Charon Wisp", "Ice Mite", "Nix Drifter", "Hydra Pup", "Kerberos Hound", "Styx Lurker",
     "Kuiper Vagrant", "Nitrogen Shade", "Glacier Sprite", "Tombaugh Scout", "Haze Crawler", "Sputnik Warden",
     "The Frozen Heart"},
    {"Triton Geyser", "Tide Stalker", "Blue Squall", "Nereid Drone", "Proteus Husk", "Dark Spot Eye", "Gale Rider",
     "Diamond Rain", "Abyss Siren", "Larissa Moth", "Storm Herald", "Cryo Leviathan", "Deepwind Oracle",
     "Tempest King"},
    {"Titania Knight", "Oberon Shade", "Miranda Shard", "Ariel Glimmer", "Umbriel Gloom", "Tilted Wanderer",
     "Ring Skimmer", "Puck Trickster", "Cordelia Wisp", "Methane Haze", "Polar Drifter", "Ice Giant Spawn",
     "Sideways Sage", "The Tilted Colossus"},
    {"Ring Shepherd", "Titan Brute", "Enceladus Jet", "Mimas Crater", "Hexagon Sentinel", "Rhea Hermit",
     "Iapetus Twin", "Pan Gatherer", "Dione Echo", "Hyperion Sponge", "Cassini Diver", "Gold Band Serpent",
     "Phoebe Outcast", "Ringbound Sovereign"},
    {"Io Firebrand", "Europa Deepling", "Ganymede Guard", "Callisto Scarred", "Red Spot Djinn", "Belt Raider",
     "Amalthea Imp", "Thunderhead", "Gas Giant Grub", "Himalia Rover", "Aurora Wraith", "Metis Sprite",
     "Zone Marauder", "The Great Red Tyrant"},
    {"Dust Devil", "Phobos Stalker", "Deimos Dread", "Olympus Golem", "Valles Crawler", "Rust Raider",
     "Red Sand Wyrm", "Ice Cap Sentry", "Tharsis Titan", "Crater Creeper", "Iron Husk", "Dune Howler",
     "Marsquake Ogre", "Ares Warlord"},
    {"Lunar Drifter", "Orbit Debris", "Satellite Drone", "Tide Spirit", "Aurora Fox", "Cloud Serpent", "Sky Whale",
     "Stormcaller", "Coral Titan", "Magnet Moth", "Ozone Shade", "Meteor Hound", "Blue Marble Guard",
     "Gaia Sentinel"},
    {"Acid Cloud", "Sulfur Wisp", "Lava Maiden", "Maat Mons Brute", "Greenhouse Golem", "Morning Star",
     "Pressure Crusher", "Ishtar Knight", "Vesper Moth", "Scorch Imp", "Cloud Top Rider", "Veiled Shade",
     "Venusian Hydra", "Ember Empress"},
    {"Solar Wind Imp", "Caloris Brute", "Crater Crawler", "Iron Core Golem", "Twilight Walker", "Messenger Drone",
     "Scorched Husk", "Dawn Strider", "Quicksilver", "Terminator Shade", "Heatwave", "Polar Ice Wisp",
     "Sunward Scout", "Herald of Dawn"},
    {"Solar Flare", "Sunspot Maw", "Corona Wraith", "Plasma Serpent", "Prominence", "Photon Knight", "Flare Hound",
     "Helium Titan", "Fusion Core", "Magnetic Loop", "Sol Seraph", "Radiant Golem", "Starfire Djinn",
     "The Emberlode"},
};

}  // namespace

const std::vector<RosterEntry>& Roster(int planet) {
  // Built on the first call and kept for the life of the process, so the returned references stay
  // valid and later calls only index into it.
  static const std::vector<std::vector<RosterEntry>> roster = [] {
    std::vector<std::vector<RosterEntry>> all;
    // The counts come from constants, not from the table, and the indexing below is unchecked:
    // kNames needs at least kPlanetCount rows with kRosterSize names in each. Raising either
    // constant means adding names first.
    for (int p = 0; p < kPlanetCount; ++p) {
      std::vector<RosterEntry> zone;
      for (int i = 0; i < kRosterSize; ++i)
        zone.push_back({kNames[size_t(p)][size_t(i)], PortraitArtPath(p, i), i == kRosterSize - 1});
      all.push_back(std::move(zone));
    }
    return all;
  }();
  // Static because the function returns a reference; a local vector would be gone by the time the
  // caller read it.
  static const std::vector<RosterEntry> none;
  // The range is tested before the cast, which would turn -1 into a huge index. Roster(-1) gives
  // the empty list, so a caller must check for that before taking a first or last entry.
  return planet >= 0 && planet < kPlanetCount ? roster[size_t(planet)] : none;
}

}  // namespace ember::procgen
