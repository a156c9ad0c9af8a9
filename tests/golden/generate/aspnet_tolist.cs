using System;
using System.Collections.Generic;
using System.Data;
using System.Linq;
using System.Framework;
using System.Framework.Converter;
using QVServers.Entity;

namespace DAL {
	internal static class ToList {
		public static List<AboutInfo> ToAbouts(this DataTable dt) {
			return dt.DataTableChangeList((dr) => {
				return new AboutInfo() {
					id = dr["id"].ToInt(),
					text = dr["text"].ToString()
				};
			});
		}
		public static List<NewsInfo> ToNewss(this DataTable dt) {
			return dt.DataTableChangeList((dr) => {
				return new NewsInfo() {
					id = dr["id"].ToInt(),
					title = dr["title"].ToString(),
					number = dr["number"].ToInt(),
					hot = dr["hot"].ToInt(),
					recommend = dr["recommend"].ToInt(),
					status = dr["status"].ToInt(),
					body = dr["body"].ToString(),
					image = dr["image"].ToString(),
					added = dr["added"].ToDateTime(),
					hits = dr["hits"].ToInt(),
					code = dr["code"].ToString()
				};
			});
		}
	}
}
