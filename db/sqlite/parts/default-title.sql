-- At most one own company title carries the system-default mark: a second is refused (a
-- unique violation), whoever writes it. The titles window takes the mark from the others
-- first, its saves taking turns (SelfCompanyTitles::ClearDefault).
CREATE UNIQUE INDEX UX_BF_SelfCompanyTitle_SystemDefault ON BF_SelfCompanyTitle (SystemDefault)
WHERE SystemDefault = 1;
