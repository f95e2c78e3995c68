// Writes the reference save files in tests/data/nrbf/ with the .NET runtime's
// own binary serializer, and dumps any save file the same serializer can
// open (to check that files our writer made read there too).
//
//   mcs -out:Emberlode.exe MakeSaveFiles.cs
//   mono Emberlode.exe make ..        (writes the .dat files into ..)
//   mono Emberlode.exe dump FILE      (prints every entry, or fails)
//
// The assembly must be called Emberlode, version 1.0.0.0: that is the
// library name the game's files carry for its own record types.
using System;
using System.Collections.Generic;
using System.IO;
using System.Reflection;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;

[assembly: AssemblyVersion("1.0.0.0")]

public enum TutorialStage { START = -1, FIGHT1 = 0, MAP1 = 1, FIGHT2 = 2, MAP2 = 3, FIGHT3 = 4, FINISHED = -2 }

namespace SaveManagement {
[Serializable]
public class SaveData {
  public string Key;
  public object Value;
  public SaveData(string key, object value) { Key = key; Value = value; }
}

[Serializable]
public class Data {
  public SaveData[] savedObjectsArray;
  public Data(List<SaveData> items) { savedObjectsArray = items.ToArray(); }
}
}

public static class MakeSaveFiles {
  static void Save(string path, List<SaveManagement.SaveData> items) {
    using (var f = File.Create(path)) new BinaryFormatter().Serialize(f, new SaveManagement.Data(items));
  }

  static SaveManagement.SaveData E(string k, object v) { return new SaveManagement.SaveData(k, v); }

  static int[] Stats(int seed) {
    var a = new int[11];
    for (int i = 0; i < 11; i++) a[i] = seed * 100 + i;
    return a;
  }

  // Lists and stacks built from arrays have no spare capacity and version 0,
  // which is exactly what our writer produces: this file must match it byte for byte.
  static void MakeExact(string dir) {
    var current = Stats(2);
    var items = new List<SaveManagement.SaveData> {
      E("SaveDataRefresh", 1.0f),
      E("TutorialProgress", TutorialStage.MAP1),
      E("GDPR", true),
      E("firstComet", false),
      E("planetNumber", 3),
      E("runID", int.MinValue),
      E("moonNum", null),
      E("MasterVolume", 0.1f),
      E("initialStatsSave", Stats(1)),
      E("currentInfoSave", current),
      E("defeatedNodes", new List<int>(new[] { 3, 5, -8 })),
      E("skillsSave", new List<string>(new[] { "Modifiers/Plus1_Modifier", "Sk\u00eell \u2713", "" })),
      E("checkpointSaves", new Stack<Tuple<int[], int>>(new[] {
        Tuple.Create(Stats(0), 0), Tuple.Create(current, 4) })),
      E("emptyInts", new List<int>()),
      E("emptyStrings", new List<string>()),
      E("emptyStack", new Stack<Tuple<int[], int>>()),
      E("emptyArray", new int[0]),
      E("FinishedStage", TutorialStage.FINISHED),
    };
    Save(Path.Combine(dir, "exact_all_kinds.dat"), items);
    Save(Path.Combine(dir, "exact_empty_store.dat"), new List<SaveManagement.SaveData>());
  }

  // The way the game really grows its values: spare capacity, null padding,
  // a shared array, an out-of-range enum value and long strings.
  static void MakeGrown(string dir) {
    var defeated = new List<int>();
    for (int i = 0; i < 5; i++) defeated.Add(i * 7);
    var skills = new List<string>();
    skills.Add("Modifiers/Plus1_Modifier");
    skills.Add(new string('x', 300));
    skills.Add("Modifiers/Plus1_Modifier");
    var shared = Stats(9);
    var stack = new Stack<Tuple<int[], int>>();
    stack.Push(Tuple.Create(Stats(1), 0));
    stack.Push(Tuple.Create(shared, 12));
    stack.Push(Tuple.Create(shared, 13));
    stack.Push(Tuple.Create((int[])null, 2));
    stack.Pop();
    var clearedSkills = new List<string>();
    var clearedStack = new Stack<Tuple<int[], int>>();
    for (int i = 0; i < 5; i++) {
      clearedSkills.Add("s" + i);
      clearedStack.Push(Tuple.Create(Stats(i), i));
    }
    clearedSkills.Clear();
    clearedStack.Clear();
    var items = new List<SaveManagement.SaveData> {
      E("checkpointSaves", stack),
      E("defeatedNodes", defeated),
      E("skillsSave", skills),
      E("currentInfoSave", shared),
      E("TutorialProgress", (TutorialStage)7),
      E("SFXVolume", float.NegativeInfinity),
      E(new string('k', 200), -1),
      E("clearedSkills", clearedSkills),
      E("clearedStack", clearedStack),
    };
    Save(Path.Combine(dir, "grown_values.dat"), items);
  }

  static string Show(object v) {
    if (v == null) return "null";
    if (v is int[]) return "int[]{" + string.Join(",", (int[])v) + "}";
    if (v is List<int>) return "List<int>{" + string.Join(",", (List<int>)v) + "}";
    if (v is List<string>) return "List<string>{" + string.Join(",", (List<string>)v) + "}";
    if (v is Stack<Tuple<int[], int>>) {
      var sb = new StringBuilder("Stack{");
      foreach (var t in (Stack<Tuple<int[], int>>)v) sb.Append("(" + Show(t.Item1) + "," + t.Item2 + ")");
      return sb.Append("}").ToString();
    }
    return v.GetType().Name + ":" + Convert.ToString(v, System.Globalization.CultureInfo.InvariantCulture);
  }

  public static int Main(string[] args) {
    if (args.Length == 2 && args[0] == "make") {
      MakeExact(args[1]);
      MakeGrown(args[1]);
      return 0;
    }
    if (args.Length == 2 && args[0] == "dump") {
      using (var f = File.OpenRead(args[1])) {
        var d = (SaveManagement.Data)new BinaryFormatter().Deserialize(f);
        foreach (var e in d.savedObjectsArray) Console.WriteLine(e.Key + " = " + Show(e.Value));
      }
      return 0;
    }
    Console.Error.WriteLine("usage: make DIR | dump FILE");
    return 2;
  }
}
