// Writes the country outlines of Natural Earth (public domain, through the
// world-atlas package) as plain longitude/latitude rings, each country with a
// colour number chosen so that neighbouring countries differ.
//
//   node extract.mjs [out.json]
import { readFileSync, writeFileSync } from "node:fs";
import { createRequire } from "node:module";
import { feature, neighbors } from "topojson-client";

const require = createRequire(import.meta.url);
const topology = JSON.parse(readFileSync(require.resolve("world-atlas/countries-50m.json"), "utf8"));
const geometries = topology.objects.countries.geometries;
const countries = feature(topology, topology.objects.countries).features;
const adjacent = neighbors(geometries);

// Greedy colouring, largest neighbourhoods first; five colours are plenty.
const COLOURS = 5;
const order = countries.map((_, i) => i).sort((a, b) => adjacent[b].length - adjacent[a].length);
const colour = new Array(countries.length).fill(-1);
for (const i of order) {
  const used = new Set(adjacent[i].map((j) => colour[j]));
  let c = 0;
  while (used.has(c)) c++;
  colour[i] = c % COLOURS;
}

const round = (v) => Math.round(v * 1000) / 1000;
const out = countries.map((f, i) => {
  const g = f.geometry;
  const polygons = g === null ? [] : g.type === "Polygon" ? [g.coordinates] : g.coordinates;
  return {
    name: f.properties.name,
    colour: colour[i],
    rings: polygons.flatMap((p) => p.map((ring) => ring.map(([lon, lat]) => [round(lon), round(lat)]))),
  };
});
writeFileSync(process.argv[2] ?? "countries.json", JSON.stringify(out));
console.log(`${out.length} countries written`);
