-- Rows become visible in the order of their stamps. A client that pulls only what changed asks for
-- the rows stamped after the newest it has seen (updated_at=gt.<stamp>); with each stamp taken when
-- its transaction began (now(), as before this file), a transaction that began first but committed
-- last made its rows visible behind later stamps, and such a pull passed over them for good.
--
-- Now the writers of one table's rows of one account (of one user, for a user's own rows) take
-- turns: a transaction takes the turn at its first such row and holds it to its commit, and stamps
-- each row with the clock's time once it holds the turn. A transaction's rows are stamped after
-- every transaction before it committed, so they are visible before any later stamp is. Writers of
-- other accounts or other tables do not wait for each other. The rows of one request get stamps a
-- few microseconds apart, no longer all the same one.
--
-- Nothing stored changes.

begin;

create or replace function corvanta.stamp_updated_at() returns trigger
language plpgsql
set search_path = ''
as $$
declare
    written jsonb := pg_catalog.to_jsonb(new);
    stamp timestamptz;
begin
    perform pg_catalog.pg_advisory_xact_lock(pg_catalog.hashtextextended(
        'corvanta stamps ' || tg_table_name || ' ' || coalesce(written ->> 'account_id', written ->> 'user_id', ''), 0));
    stamp := pg_catalog.clock_timestamp();
    -- As before: every write moves a row's stamp on, and one that ran ahead of the clock before
    -- 0008 moves a microsecond a write until the clock passes it.
    if tg_op = 'UPDATE' and old.updated_at is not null and stamp <= old.updated_at then
        stamp := old.updated_at + interval '1 microsecond';
    end if;
    new.updated_at := stamp;
    return new;
end
$$;

commit;
