-- A pull of a large table asks for it page by page in the order of the ids, from where the last
-- page ended (`account_id=eq.…&order=id.asc&limit=…&id=gt.…`): an index of the account and the id
-- lets each page read its own rows, rather than every row of the account sorted anew.
--
-- Building an index locks its table against writes while it is made; on a large project, run the
-- file at a quiet time.

do $$
declare
    indexed record;
begin
    for indexed in
        select c.table_name
        from information_schema.columns c
        where c.table_schema = 'public'
            and c.column_name = 'account_id'
            and c.table_name in ('vessels', 'vessel_profiles', 'maintenance_tasks', 'service_logs', 'ships_log',
                'bunkering_records', 'ship_documents', 'ship_contacts', 'equipment', 'voyage_plans',
                'saved_waypoints', 'crew_members', 'guest_profiles', 'calendar_events', 'ism_records',
                'marpol_records', 'gmdss_test_logs', 'ism_check_definitions', 'subscription_accounts',
                'yard_periods', 'work_orders', 'punch_list_items', 'yard_log_entries', 'crew_board_posts',
                'crew_board_acknowledgments')
            and exists (
                select 1 from information_schema.columns i
                where i.table_schema = 'public' and i.table_name = c.table_name and i.column_name = 'id'
            )
    loop
        execute format('create index if not exists %I on public.%I (account_id, id)',
            indexed.table_name || '_account_id_id_idx', indexed.table_name);
    end loop;
end
$$;
