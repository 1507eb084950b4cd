#pragma once

#include <QList>
#include <QString>
#include <QVariantList>
#include <functional>

// The purge of old movement records, table by table (the screen "Limpar dados do BANCO").
namespace pellurix {

class UnidadeDeTrabalho;

// A condition over the rows of a table known by an alias, with its values bound in order.
struct FiltroLinhas {
    std::function<QString(const QString& alias)> sql;
    QVariantList valores;
};

// Deletes the rows of the table that match the filter, after the rows of every table that refers to them
// by a foreign key the catalogue shows (and, in turn, the rows referring to those), in the caller's unit
// of work. Answers the tables touched, dependants first.
QStringList Apaga_Com_Dependentes(const QString& tabela, const FiltroLinhas& filtro, UnidadeDeTrabalho& unidade);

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

    OpcoesLimpeza m_opcoes;
};

} // namespace pellurix
