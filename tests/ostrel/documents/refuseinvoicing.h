// A trigger that refuses the invoicing of one order, for runs that fail halfway; and its removal.
#pragma once

#include <QString>

inline QString RefuseInvoicingOf(int orderId)
{
    return QStringLiteral(R"(
        create function dbo.TestNektFaktura() returns trigger language plpgsql as $$
        begin
          if NEW.Or_ID = %1 and NEW.Or_Fakturanummer is not null then
            raise exception 'Ordre %1 kan ikke faktureres';
          end if;
          return NEW;
        end $$;
        create trigger TestNektFaktura before update on Ordre for each row execute function dbo.TestNektFaktura();)")
        .arg(orderId);
}

inline QString AllowInvoicing()
{
    return QStringLiteral("drop trigger TestNektFaktura on Ordre; drop function dbo.TestNektFaktura();");
}
