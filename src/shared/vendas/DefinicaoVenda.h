#pragma once

#include <QString>

// What the books count as a sale and as cancelled, written once for every report. Each routine gives a condition
// over a VEN_BASIC alias (text from code only, no placeholder), to be joined with AND.
//
// A document is cancelled when its own row says so: an order or a service order cancelled, an NF-e or NFC-e whose
// cancellation the program stored (by event, by the consultation of its key, by voiding), an NFS-e cancelled. The
// status inside a note's XML file plays no part.
//
// A document is a sale when its kind is a sale (an order, an NF-e, an NFC-e, a fiscal coupon, an NFS-e, a closed
// service order; never a quote) and it is neither cancelled nor a voided number. A restaurant table is a sale once it
// is closed; an NF-e or NFC-e is one while its stored state keeps it live (Situacao_Nota: not denied, cancelled at
// the authority, voided or abandoned). A fiscal document made from an
// order or a service order is that document's, not a second sale: reports that add up sales of every kind take
// each sale once.
namespace pellurix {

// The document's stored cancellation.
QString Sql_Documento_Cancelado(const QString& vb);
QString Sql_Documento_Nao_Cancelado(const QString& vb);

// A voided number: the record the voiding writes ("INUTILIZAR-" link) or a note whose number was voided (102).
QString Sql_Numero_Inutilizado(const QString& vb);
QString Sql_Numero_Nao_Inutilizado(const QString& vb);

// A fiscal note (NF-e, NFC-e) whose stored status or sending ends it (Sql_Situacao_Nota_Encerrada).
QString Sql_Nota_Encerrada(const QString& vb);

// A fiscal note (NF-e, NFC-e) that counts: neither cancelled, a voided number, nor ended by its stored state.
QString Sql_Nota_Valida(const QString& vb);

// An order still open at a restaurant table: no sale until the table is closed.
QString Sql_Mesa_Aberta(const QString& vb);

// A fiscal document (NF-e, NFC-e, NFS-e) made from an order or a service order: that document's sale, for reports
// that list orders and notes together.
QString Sql_Nota_De_Pedido_Ou_OS(const QString& vb);

// The document is a sale, each kind on its own (a report that lists one kind at a time).
QString Sql_Documento_Vendido(const QString& vb);

// The document is a sale and not the fiscal document of another sale (a report that adds up every kind).
QString Sql_Venda_Unica(const QString& vb);

// Each kind of sale as Sql_Venda_Unica counts it, for reports that show products and services apart: orders,
// notes and coupons not made from another sale; closed service orders and NFS-e not made from one.
QString Sql_Venda_Unica_Produtos(const QString& vb);
QString Sql_Venda_Unica_Servicos(const QString& vb);

} // namespace pellurix
