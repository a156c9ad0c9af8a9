using System;
using System.Collections.Generic;
using System.Framework.Http;
using QVServers;
using QVServers.Entity;

namespace BLL {
	public class News {
		public static DAL.News mDal = new DAL.News();

		public static NewsInfo GetInfo(int id) {
			return mDal.GetInfo(id);
		}

        public static List<NewsInfo> GetList(int pageID, ref int pageCount) {
            return mDal.GetList(pageID, 15, ref pageCount);
        }

        public static bool HotRecommend(int type, string ids, int value) {
            if (type == 1)
                return mDal.Hot(ids, value);
            else
                return mDal.Recommend(ids, value);
        }
        public static bool Status(string ids, int value) {
                return mDal.Status(ids, value);
        }
		public static bool DeleteDataInfo(string ids) {
			return mDal.DeleteDataInfo(ids);
		}

		public static bool EditDataInfo(NewsInfo info) {
			return mDal.EditDataInfo(info);
		}

		public static bool AddDataInfo(NewsInfo info) {
			return mDal.AddDataInfo(info);
		}

		public static List<NewsInfo> Get_A1B2C3_List(int pageID, int pageSize,ref int dataCount,int m_number) {
			return mDal.Get_A1B2C3_List(pageID,pageSize,ref dataCount,m_number);
		}

		public static List<NewsInfo> Get_SHARED_List() {
			return mDal.Get_SHARED_List();
		}

		public static NewsInfo Get_PAGEID_Info() {
			return mDal.Get_PAGEID_Info();
		}

		public static NewsInfo Get_WHEREQ_Info(int m_id) {
			return mDal.Get_WHEREQ_Info(m_id);
		}

	}
}
