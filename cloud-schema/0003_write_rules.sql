-- What every write goes through, whoever makes it, beside the row-level security of 0004:
--   * updated_at is stamped by the database: its own time in whole seconds, or the row's previous
--     value plus one second when that would not be later, so every write moves it forward and a
--     client can fetch only the rows whose stamp changed (0008 keeps the stamps to the microsecond);
--   * the user_id of a synchronised row names the caller who pushed it last; naming anyone else is
--     refused like any other row-level security violation;
--   * a caller whose user was deleted gets the one error that signs the application out: a
--     violation of "<table>_user_id_fkey" (no such foreign key exists; nothing else may raise it);
--   * a delete the caller's role does not allow is an error, not a silent no-op, so the application
--     keeps the record's deletion pending instead of believing it done;
--   * deleting a yard period deletes its work orders, punch-list items and log entries, and
--     deleting a crew-board post deletes its acknowledgements;
--   * a required column is checked on the row a write leaves, not on the row an upsert proposes
--     (see corvanta.check_required_after_writes below).
-- The caller's rules apply to requests of signed-in users (corvanta.acting_for_caller()); the
-- procedures, cascades and the service role are trusted.

create function corvanta.stamp_updated_at() returns trigger
language plpgsql
set search_path = ''
as $$
declare
    stamp timestamptz := date_trunc('second', now());
begin
    if tg_op = 'UPDATE' and old.updated_at is not null and stamp <= old.updated_at then
        stamp := old.updated_at + interval '1 second';
    end if;
    new.updated_at := stamp;
    return new;
end
$$;

-- tg_argv[0]: 'pusher' where user_id names the user who pushed the row (it is then set to the
-- caller), 'own' where it names the row's owner and the policies compare it.
create function corvanta.check_writer() returns trigger
language plpgsql
set search_path = ''
as $$
declare
    caller uuid := auth.uid();
begin
    if not corvanta.acting_for_caller() then
        return new;
    end if;
    if not corvanta.user_exists(caller) then
        raise foreign_key_violation using
            message = format('insert or update on table "%s" violates foreign key constraint "%s_user_id_fkey"',
                tg_table_name, tg_table_name),
            detail = format('Key (user_id)=(%s) is not present in table "users".', caller);
    end if;
    if tg_argv[0] = 'pusher' then
        -- A merge that leaves user_id out keeps the stored value in new (or null in the row an
        -- upsert proposes): that is no claim to be someone else.
        if new.user_id <> caller and (tg_op = 'INSERT' or new.user_id is distinct from old.user_id) then
            raise insufficient_privilege using
                message = format('new row violates row-level security policy for table "%s"', tg_table_name);
        end if;
        new.user_id := caller;
    end if;
    return new;
end
$$;

-- tg_argv[0]: the module key whose delete right the table needs ('' for the role alone), or
-- 'author' where the row's own user or an account administrator may delete it.
create function corvanta.check_delete() returns trigger
language plpgsql
set search_path = ''
as $$
declare
    allowed boolean;
begin
    if not corvanta.acting_for_caller() then
        return old;
    end if;
    if tg_argv[0] = 'author' then
        allowed := old.user_id = auth.uid() or corvanta.is_account_admin();
    else
        allowed := corvanta.can_delete(nullif(tg_argv[0], ''));
    end if;
    if not allowed then
        raise insufficient_privilege using
            message = format('new row violates row-level security policy for table "%s"', tg_table_name);
    end if;
    return old;
end
$$;

-- tg_argv: the child table and its column naming the parent. Runs as the schema owner: the author
-- of a post may delete it with everyone's acknowledgements.
create function corvanta.delete_children() returns trigger
language plpgsql security definer
set search_path = ''
as $$
begin
    execute format('delete from public.%I where %I = $1 and account_id = $2', tg_argv[0], tg_argv[1])
        using old.id, old.account_id;
    return null;
end
$$;

grant execute on function corvanta.stamp_updated_at(), corvanta.check_writer(), corvanta.check_delete()
    to authenticated, service_role;

do $$
declare
    name text;
begin
    -- Tables whose rows carry updated_at.
    foreach name in array array['vessels', 'vessel_profiles', 'maintenance_tasks', 'service_logs', 'ships_log',
        'bunkering_records', 'ship_documents', 'ship_contacts', 'equipment', 'voyage_plans', 'saved_waypoints',
        'crew_members', 'guest_profiles', 'calendar_events', 'ism_records', 'marpol_records', 'gmdss_test_logs',
        'ism_check_definitions', 'subscription_accounts', 'user_settings', 'yard_periods', 'work_orders',
        'punch_list_items', 'yard_log_entries', 'crew_board_posts']
    loop
        execute format('create trigger corvanta_stamp_updated_at before insert or update on public.%I '
            'for each row execute function corvanta.stamp_updated_at()', name);
    end loop;

    -- Account data: user_id is the pusher.
    foreach name in array array['vessels', 'vessel_profiles', 'maintenance_tasks', 'service_logs', 'ships_log',
        'bunkering_records', 'ship_documents', 'ship_contacts', 'equipment', 'voyage_plans', 'saved_waypoints',
        'crew_members', 'guest_profiles', 'calendar_events', 'ism_records', 'marpol_records', 'gmdss_test_logs',
        'ism_check_definitions', 'subscription_accounts', 'yard_periods', 'work_orders', 'punch_list_items',
        'yard_log_entries', 'crew_board_posts']
    loop
        execute format('create trigger corvanta_check_writer before insert or update on public.%I '
            'for each row execute function corvanta.check_writer(''pusher'')', name);
    end loop;

    -- Rows of their own user: the policies hold them to the caller.
    foreach name in array array['user_settings', 'user_profiles', 'crew_board_acknowledgments', 'account_members']
    loop
        execute format('create trigger corvanta_check_writer before insert or update on public.%I '
            'for each row execute function corvanta.check_writer(''own'')', name);
    end loop;
end
$$;

-- Delete rights: the table's module, or the author rule.
create trigger corvanta_check_delete before delete on public.vessels
    for each row execute function corvanta.check_delete('');
create trigger corvanta_check_delete before delete on public.vessel_profiles
    for each row execute function corvanta.check_delete('');
create trigger corvanta_check_delete before delete on public.maintenance_tasks
    for each row execute function corvanta.check_delete('tasks');
create trigger corvanta_check_delete before delete on public.service_logs
    for each row execute function corvanta.check_delete('tasks');
create trigger corvanta_check_delete before delete on public.ships_log
    for each row execute function corvanta.check_delete('shipslog');
create trigger corvanta_check_delete before delete on public.bunkering_records
    for each row execute function corvanta.check_delete('bunkering');
create trigger corvanta_check_delete before delete on public.ship_documents
    for each row execute function corvanta.check_delete('documents');
create trigger corvanta_check_delete before delete on public.ship_contacts
    for each row execute function corvanta.check_delete('contacts');
create trigger corvanta_check_delete before delete on public.equipment
    for each row execute function corvanta.check_delete('equipment');
create trigger corvanta_check_delete before delete on public.voyage_plans
    for each row execute function corvanta.check_delete('voyage');
create trigger corvanta_check_delete before delete on public.saved_waypoints
    for each row execute function corvanta.check_delete('voyage');
create trigger corvanta_check_delete before delete on public.crew_members
    for each row execute function corvanta.check_delete('crew');
create trigger corvanta_check_delete before delete on public.guest_profiles
    for each row execute function corvanta.check_delete('guests');
create trigger corvanta_check_delete before delete on public.calendar_events
    for each row execute function corvanta.check_delete('calendar');
create trigger corvanta_check_delete before delete on public.ism_records
    for each row execute function corvanta.check_delete('ism');
create trigger corvanta_check_delete before delete on public.marpol_records
    for each row execute function corvanta.check_delete('marpol');
create trigger corvanta_check_delete before delete on public.gmdss_test_logs
    for each row execute function corvanta.check_delete('gmdss');
create trigger corvanta_check_delete before delete on public.ism_check_definitions
    for each row execute function corvanta.check_delete('ism');
create trigger corvanta_check_delete before delete on public.subscription_accounts
    for each row execute function corvanta.check_delete('subscriptions');
create trigger corvanta_check_delete before delete on public.yard_periods
    for each row execute function corvanta.check_delete('yardRefit');
create trigger corvanta_check_delete before delete on public.work_orders
    for each row execute function corvanta.check_delete('yardRefit');
create trigger corvanta_check_delete before delete on public.punch_list_items
    for each row execute function corvanta.check_delete('yardRefit');
create trigger corvanta_check_delete before delete on public.yard_log_entries
    for each row execute function corvanta.check_delete('yardRefit');
create trigger corvanta_check_delete before delete on public.crew_board_posts
    for each row execute function corvanta.check_delete('author');
create trigger corvanta_check_delete before delete on public.crew_board_acknowledgments
    for each row execute function corvanta.check_delete('author');

create trigger corvanta_delete_work_orders after delete on public.yard_periods
    for each row execute function corvanta.delete_children('work_orders', 'yard_period_id');
create trigger corvanta_delete_punch_list_items after delete on public.yard_periods
    for each row execute function corvanta.delete_children('punch_list_items', 'yard_period_id');
create trigger corvanta_delete_yard_log_entries after delete on public.yard_periods
    for each row execute function corvanta.delete_children('yard_log_entries', 'yard_period_id');
create trigger corvanta_delete_acknowledgments after delete on public.crew_board_posts
    for each row execute function corvanta.delete_children('crew_board_acknowledgments', 'post_id');

-- Required columns and pushes of changed columns. The application pushes an edited record as its
-- key and identity columns (id, account_id, user_id, updated_at) plus the columns that changed,
-- as a bulk upsert naming those columns. PostgreSQL holds the row such an upsert proposes to the
-- NOT NULL constraints before it finds the stored row the upsert will update, so a required
-- column the push leaves out would refuse it. Those columns are therefore checked after the
-- write, on the row the write leaves: the stored row with the pushed columns over it when the
-- row existed, the pushed columns alone (and so nulls) when it is new. A push can then never
-- create a row from a few changed columns, for instance one that another device deleted.
--
-- corvanta.check_required_after_writes(table) moves a table's required columns there: every
-- NOT NULL column without a default, except the key, account_id, user_id and updated_at (the
-- application always sends them, the row-level security and the triggers above read them, and the
-- database stamps updated_at). They become nullable, and the table's corvanta_required_columns
-- trigger lists them: it runs only when one of them is null after a write, and refuses the
-- write as PostgreSQL refuses a NOT NULL violation (23502, the column named, no value echoed).
-- corvanta.required_columns(table) reads the list back. A later migration that adds a required
-- column declares it NOT NULL and calls the procedure again; the columns listed stay listed.

create function corvanta.required_columns(target regclass) returns text[]
language sql stable
set search_path = ''
as $$
    select coalesce((
        select array_remove(string_to_array(encode(t.tgargs, 'escape'), '\000'), '')
        from pg_catalog.pg_trigger t
        where t.tgrelid = target and t.tgname = 'corvanta_required_columns'), '{}')
$$;

create function corvanta.refuse_missing_required() returns trigger
language plpgsql
set search_path = ''
as $$
declare
    written jsonb := to_jsonb(new);
    name text;
begin
    foreach name in array tg_argv loop
        if written ->> name is null then
            raise not_null_violation using
                message = format('null value in column "%s" of relation "%s" violates not-null constraint',
                    name, tg_table_name),
                column = name, table = tg_table_name, schema = tg_table_schema;
        end if;
    end loop;
    return null;
end
$$;

create procedure corvanta.check_required_after_writes(table_name text)
language plpgsql
set search_path = ''
as $$
declare
    target regclass := format('public.%I', table_name)::regclass;
    listed text[] := corvanta.required_columns(target);
    required text[];
    name text;
begin
    select coalesce(array_agg(a.attname::text order by a.attnum), '{}')
    into required
    from pg_catalog.pg_attribute a
    where a.attrelid = target and a.attnum > 0 and not a.attisdropped
        and (a.attname = any (listed)
            or (a.attnotnull and not a.atthasdef
                and a.attname not in ('account_id', 'user_id', 'updated_at')
                and not exists (
                    select 1 from pg_catalog.pg_index i
                    where i.indrelid = target and i.indisprimary and a.attnum = any (i.indkey))));
    foreach name in array required loop
        execute format('alter table %s alter column %I drop not null', target, name);
    end loop;
    if cardinality(listed) > 0 then
        execute format('drop trigger corvanta_required_columns on %s', target);
    end if;
    if cardinality(required) > 0 then
        execute format('create trigger corvanta_required_columns after insert or update on %s for each row '
                'when (%s) execute function corvanta.refuse_missing_required(%s)',
            target,
            (select string_agg(format('new.%I is null', c), ' or ') from unnest(required) c),
            (select string_agg(quote_literal(c), ', ') from unnest(required) c));
    end if;
end
$$;

-- Every table the application writes by upsert. account_members keeps its NOT NULL columns: its
-- rows are changed only as whole rows (0004), so an upsert naming a few of them is refused anyway.
do $$
declare
    name text;
begin
    foreach name in array array['vessels', 'vessel_profiles', 'maintenance_tasks', 'service_logs', 'ships_log',
        'bunkering_records', 'ship_documents', 'ship_contacts', 'equipment', 'voyage_plans', 'saved_waypoints',
        'crew_members', 'guest_profiles', 'calendar_events', 'ism_records', 'marpol_records', 'gmdss_test_logs',
        'ism_check_definitions', 'subscription_accounts', 'user_settings', 'yard_periods', 'work_orders',
        'punch_list_items', 'yard_log_entries', 'crew_board_posts', 'crew_board_acknowledgments', 'user_profiles']
    loop
        call corvanta.check_required_after_writes(name);
    end loop;
end
$$;
