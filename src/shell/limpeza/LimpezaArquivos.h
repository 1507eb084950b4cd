#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QVariantList>
#include <exception>
#include <functional>
#include <optional>

// The purge of old movement records, table by table (the screen "Limpar dados do BANCO").
namespace pellurix {

struct TDescTransacao;

// A condition over the rows of a table known by an alias, with its values bound in order.
struct FiltroLinhas {
    std::function<QString(const QString& alias)> sql;
    QVariantList valores;
};

// Deletes the rows of the table that match the filter, after the rows of every table that refers to them
// by a foreign key the catalogue shows (and, in turn, the rows referring to those), in the caller's unit
// of work. Answers the tables touched, dependants first.
QStringList Apaga_Com_Dependentes(const QString& tabela, const FiltroLinhas& filtro, TDescTransacao& transacao);

// The condition over a CAIXA row (alias "@.") that leaves the money of a register day not closed yet: the day and its
// rows are the till's until it closes. A row that does not tell its shift, department or operator stays while any day
// of its date and branch is open.
QString Condicao_Fora_De_Dia_Aberto();

// A purge's deletion that another workstation's work stopped (a row it changed since the purge began, a line it added
// to a document the purge deletes): the words of the box, ending with `nadaExcluido`. Nothing for any other failure.
std::optional<QString> Texto_Gravado_Durante_A_Limpeza(const std::exception& erro, const QString& nadaExcluido);

struct OpcoesLimpeza {
    int modo = 1; // 1 all, 2 up to a date, 3 within an interval
    QString ate; // dd/mm/yyyy
    QString dataIni;
    QString dataFim;
    bool somenteBaixados = true; // "Limpar Documentos Baixados"
    QString filialIni; // both filled: only that range of branches
    QString filialFim;
};

class LimpezaArquivos {
public:
    explicit LimpezaArquivos(OpcoesLimpeza opcoes)
        : m_opcoes(std::move(opcoes))
    {
    }

    // The dates the mode needs, each a valid dd/mm/yyyy (the box of the date check otherwise).
    bool Datas_Validas() const;

    bool Limpa_Ajustes_Estoque();
    bool Limpa_Compras();
    bool Limpa_Caixa();
    bool Limpa_Duplicatas_Pagar();
    bool Limpa_Duplicatas_Receber();
    bool Limpa_Movimento_Bancario();
    bool Limpa_Transferencias();
    bool Limpa_Vales();
    bool Limpa_Vendas(const QString& tipo, bool concluido);
    bool Limpa_Auditoria();

    // "Apagar" for modes 1 to 3 with the ticked rows of the list (1 to 15): the checks, the question,
    // then each row in list order until one declines or fails. True when every row was purged.
    bool Apagar(const QList<int>& linhasMarcadas);

    bool ConfirmouVendas = false;

private:
    struct Tabela;
    bool limpar(const Tabela& t);
    // The date a carried-forward sum takes: the mode's limit (mode 1 has none).
    std::optional<QDate> dataDoTransporte() const;

    OpcoesLimpeza m_opcoes;
};

} // namespace pellurix
