#pragma once

#include "sales/consultation/ConsultaVendas.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

// The rules of the order consultation's screen that need no window: the type and period choices, what a
// change of the search text does, which buttons a row allows, its colours and fiscal label, the marks,
// and the filters kept in the user's local INI.
namespace pellurix {

// sTipoDocConsulta of the radio group's index ("1-Mostrar só Vendas (Todos)" is 0); index 5 also asks for
// the not-settled condition.
QString Tipo_Doc_Do_Indice(int indice);
// The radio index a document kind opens with (-1: none).
int Indice_Do_Tipo_Doc(const QString& tipo);

// The first date of "Mostrar Doc. de Hoje / 7 / 15 / 30 Dias" (index 0 to 3); the last one is today.
QDate Inicio_Do_Periodo(int indice, const QDate& hoje);

// What a change of the search text does to the list (local source).
struct PassoPesquisaVenda {
    enum Acao { Nada, Localizar, Filtrar };
    Acao acao = Nada;
    bool porCliente = false; // rows ordered by client name, date and hour (else by date and hour)
    QString numero; // Localizar: the number the row's begins with
};
// `filial` is the logged branch; an empty list filters for any text.
PassoPesquisaVenda Passo_Pesquisa_Venda(const QString& texto, int filial, bool listaVazia);

// The buttons whose state a row decides.
struct BotoesConsultaVendas {
    bool clonar = true, marcar = true, quitar = true, fechar = true, ok = true, cancelarPed = true, alterar = true,
         imprimir = true, filtrar = true, cancelarNF = true, validarNFCe = true, validarNFe = true, consChave = true,
         inutilizar = true;
};
// The fiscal label of a row ("CANCELADA", "INUTILIZADA", "ENVIADA" or "_").
QString Rotulo_Fiscal(const QString& statusNF);
// Ajusta_Botoes: the states after the row; cases the rules leave alone keep `atuais`.
BotoesConsultaVendas Ajusta_Botoes(BotoesConsultaVendas atuais, const LinhaConsultaVenda& linha, bool somenteEscolha);

// Colour of a row's text (0xRRGGBB) in a column ("STATUS_NF_TEXTO" has two rules of its own).
quint32 Cor_Linha(const LinhaConsultaVenda& linha, bool marcada, const QString& coluna, int filialLogada);

// The marks of "&Marcar Doc F9": the keys marked for one NF-e (0 for a removed mark) and their total.
// A row is marked while its key is in the list, so the marks survive a new filtering.
class MarcasConsulta {
public:
    explicit MarcasConsulta(QList<int>& chaves)
        : m_chaves(chaves)
    {
    }
    bool marcada(int chave) const { return chave != 0 && m_chaves.contains(chave); }
    // Marks or unmarks the row; true when it is marked now.
    bool alternar(int chave, const Decimal& valor);
    const Decimal& total() const { return m_total; }
    void zerarTotal() { m_total = Decimal(); }
    // Closing: with no key marked, the current row counts as the chosen one.
    void aoFechar(int chaveAtual);

private:
    QList<int>& m_chaves;
    Decimal m_total;
};

// Filters of section CONS_VEN of the user's local INI.
struct FiltrosSalvos {
    int tipo = 0;
    int periodo = 0;
    bool todosPeriodos = false;
};
// Empty when any key is missing or not a number.
std::optional<FiltrosSalvos> Restaura_Filtros();
void Salva_Filtros(const FiltrosSalvos& filtros);

} // namespace pellurix
