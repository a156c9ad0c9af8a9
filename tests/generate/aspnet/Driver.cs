// Calls the generated business classes and prints what reached the
// recording data layer.
using System;
using DataConnection;
using QVServers.Entity;

public static class Driver {
    public static int Main() {
        Print("delete ids", BLL.News.DeleteDataInfo("1,2"));
        Print("delete injected", BLL.News.DeleteDataInfo("1) OR (1=1"));
        Print("delete trailing newline", BLL.News.DeleteDataInfo("1\n"));
        Print("hot ids", BLL.News.HotRecommend(1, "3", 1));
        Print("status injected", BLL.News.Status("1;DROP TABLE news", 1));
        var info = new NewsInfo();
        info.id = 7;
        info.title = "t";
        info.number = 40000;
        Print("edit", BLL.News.EditDataInfo(info));
        int pages = 0;
        BLL.News.Get_A1B2C3_List(2, 10, ref pages, 5);
        Print("paged list", true);
        return 0;
    }

    static void Print(string label, bool result) {
        Console.WriteLine(label + " " + result);
        foreach (var line in DataBase.Log)
            Console.WriteLine("  " + line);
        DataBase.Log.Clear();
    }
}
