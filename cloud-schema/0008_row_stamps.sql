-- Row stamps to the microsecond. A stamp kept in whole seconds has to move on by a whole second
-- at every write within the same second, so a burst of writes to one row (a few hundred edits of a
-- task list, an import) took its updated_at minutes ahead of the clock. A stamp ahead of the clock
-- makes the application's one clock comparison (a device's settings against the cloud's row) take
-- the cloud's older values for newer, and the accounts summary show activity in the future. Kept to
-- the microsecond, a stamp moves on by one microsecond when the clock has not moved, and stays at
-- the clock through any burst of writes.
--
-- Every other instant stays a corvanta.instant: the application writes them in whole seconds and
-- compares them as such. Stamps kept in whole seconds read back as they did (no fraction), so a
-- device's stamps of its last pull still match and nothing is fetched again for the change.
--
-- The file runs in one transaction: every table takes the new stamps, or none does. Each table is
-- rewritten under a lock while its column changes type; on a large project, run it at a quiet time.

begin;

-- Years 1 to 9999 to the microsecond, as PostgreSQL keeps a timestamptz.
create domain corvanta.stamp as timestamptz(6)
    check (value >= timestamptz '0001-01-01 00:00:00+00' and value < timestamptz '10000-01-01 00:00:00+00');

do $$
declare
    name text;
begin
    for name in
        select c.table_name
        from information_schema.columns c
        where c.table_schema = 'public' and c.column_name = 'updated_at'
            and c.domain_schema = 'corvanta' and c.domain_name = 'instant'
        order by c.table_name
    loop
        execute format('alter table public.%I alter column updated_at type corvanta.stamp', name);
    end loop;
end
$$;

-- The time the write's transaction began (every row of one request gets the same), or the row's
-- previous stamp plus one microsecond when that would not be later: every write moves the stamp
-- on, and a stamp that ran ahead of the clock before this file stays where it is until the clock
-- passes it, moving a microsecond a write.
create or replace function corvanta.stamp_updated_at() returns trigger
language plpgsql
set search_path = ''
as $$
declare
    stamp timestamptz := now();
begin
    if tg_op = 'UPDATE' and old.updated_at is not null and stamp <= old.updated_at then
        stamp := old.updated_at + interval '1 microsecond';
    end if;
    new.updated_at := stamp;
    return new;
end
$$;

-- As in 0005, with the latest activity cut to the second: the administrator's panel reads whole
-- seconds, as corvanta-cloud answers them. The order still follows the stamps themselves.
create or replace function public.admin_account_summary()
returns table (account_id uuid, owner_user_id uuid, owner_email text, first_vessel_name text, vessels bigint,
    tasks bigint, last_active timestamptz, app_version text)
language plpgsql stable security definer
set search_path = ''
as $$
declare
    activity text;
begin
    if not exists (
        select 1 from corvanta.settings s
        where s.name = 'admin_email' and lower(trim(s.value)) = lower(corvanta.caller_confirmed_email())) then
        raise insufficient_privilege using message = 'permission denied';
    end if;
    -- Every account table that carries updated_at.
    select string_agg(format('select account_id, max(updated_at) as stamp from public.%I group by account_id',
            c.table_name), ' union all ')
    into activity
    from information_schema.columns c
    where c.table_schema = 'public' and c.column_name = 'updated_at'
        and exists (select 1 from information_schema.columns a
            where a.table_schema = 'public' and a.table_name = c.table_name and a.column_name = 'account_id');
    return query execute format($sql$
        with activity as (select a.account_id, max(a.stamp) as stamp from (%s) a group by a.account_id)
        select a.id, m.user_id, u.email::text,
            (select v.name from public.vessels v where v.account_id = a.id
                order by v.sort_order nulls last, v.name limit 1),
            (select count(*) from public.vessels v where v.account_id = a.id),
            (select count(*) from public.maintenance_tasks t where t.account_id = a.id),
            date_trunc('second', activity.stamp::timestamptz),
            (select s.app_version from public.user_settings s where s.user_id = m.user_id)
        from public.accounts a
        left join public.account_members m on m.account_id = a.id and m.is_owner
        left join auth.users u on u.id = m.user_id
        left join activity on activity.account_id = a.id
        order by activity.stamp desc nulls last, a.created_at, a.id
    $sql$, activity);
end
$$;

commit;
