#pragma once

#include "shared/core/Decimal.h"
#include "shared/core/Erros.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

// Restaurant tables: each open table is an order ("PED") of the branch whose VEN_BASIC.MESA holds its
// number; what the guests consume are its VEN_ITENS lines. This file reads them: the open tables, the map
// of the branch's numbered tables, a table's lines and the settled list.
namespace pellurix {

inline constexpr int kMaximoMesas = 99; // two characters hold the number
inline const QString kNovaMesa = QStringLiteral("NOVA MESA");
inline const QString kTituloMesas = QStringLiteral("Controle de Mesas");
inline const QString kConfigNumeroMesas = QStringLiteral("PEDIDO-NUMEROMESAS");

// A refusal of the tables with the box it is shown in (title and kind of the shared message box).
class ErroMesa : public Erro {
public:
    ErroMesa(const QString& mensagem, const QString& titulo, int tipo);
    const QString& titulo() const { return m_titulo; }
    int tipo() const { return m_tipo; }

private:
    QString m_titulo;
    int m_tipo;
};

struct MesaAberta {
    int chave = 0;
    QString numero; // full document number, "PED01-57"
    QString mesa; // "05"
    Decimal total;
    int garcon = 0;
    QDate emissao;
    std::optional<QDate> quitacao;
    bool cancelada = false;
    QString tipoDoc; // VEN_BASIC.TIPO_DOC, trimmed
    // The document number as lists show it: from its 7th character on ("57").
    QString numeroCurto() const { return numero.mid(6); }
};

struct LinhaMapa {
    QString mesa; // "01".."99"
    std::optional<MesaAberta> aberta; // none: a free table
};

// Table number as stored: zeros before it up to two characters, first two kept.
QString Numero_Mesa(int n);
// The open shift (TURNOS.SITUACAO "ABERTO"), empty when none.
QString Turno_Aberto();
// The tables of the branch that are open: not cancelled, not settled; with shifts on and a shift open,
// only that shift's (Filtrar).
QList<MesaAberta> Lista_Mesas_Abertas(int filial);
// The configured number of tables; nothing when the setting is empty. Above 99 is refused.
std::optional<int> Numero_De_Mesas();
// One row per table 01..n, the open ones with their order (Monta_Mapa_Mesas); open tables numbered
// above n are not shown.
QList<LinhaMapa> Monta_Mapa_Mesas(const QList<MesaAberta>& abertas, int numeroMesas);

struct ItemMesa {
    int ordem = 0;
    QString produto;
    QString nome;
    QString medida;
    Decimal qtde;
    Decimal unitario;
    Decimal total;
    // "007" as the item grid shows the line number (its last three digits).
    QString ordemTexto() const;
};
QList<ItemMesa> Itens_Mesa(int chave);
std::optional<MesaAberta> Le_Mesa(int chave);

// Settled and cancelled tables of the branch opened between the two dates (FiltrarQuitadas); a missing
// date is yesterday / today.
QList<MesaAberta> Lista_Mesas_Quitadas(int filial, std::optional<QDate> inicio, std::optional<QDate> fim);

} // namespace pellurix
