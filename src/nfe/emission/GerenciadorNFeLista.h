#pragma once

#include "shared/core/Decimal.h"
#include "shared/fiscal/StatusNFe.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

// The NF manager's list (TF_Cons_VenNF): the NF-e or NFS-e of a period or found by a typed text, each row's
// status name, the row details and the buttons a row allows. Window-free; the screen shows what it holds.
namespace pellurix::nfe {

struct LinhaGerenciadorNF {
    qint64 chaveTabela = 0;
    qint64 nrNF = 0;
    QDate dataEmissao, dataQuitacao, dataFechamento;
    Decimal vrTotalLiquido;
    int filial = 0;
    QString nomeCliente, nomeFantasia, cgcCpfCliente, cgcCpfCliente2;
    int codigoCliente = 0;
    QString clienteOrca, chaveNFe, nrRecibo, statusNF;
    QString arqPedido, arqRetorno, pastaXml;
    QString statusNome;
    qint64 nrRps = 0;
    QDateTime dataHoraNF;
    QDate dataCompetencia;
    QString profissional;
};

// What the screen holds of the search: the two date fields ("dd/mm/yy"; blank or the empty mask when not
// filled), the search edit, the NFS-e environment radio and "Ordenar por Numeração".
struct FiltroGerenciadorNF {
    bool nfse = false;
    QString dataInicial, dataFinal;
    QString texto;
    bool producao = true;
    bool ordenarPorNumero = false;
};

// Which buttons a row allows.
struct BotoesGerenciadorNF {
    bool alterar = false, clonar = false, enviar = false, consultar = false, cancelar = false, excluirRps = false,
         espelho = false, imprimir = false, inutilizar = false;
};

// What the detail panel shows of the current row.
struct DetalhesGerenciadorNF {
    QString chaveNF, nrRecibo, pastaXml, arquivoXml, motivoXml, statusNF, razaoSocial, pagamento;
    QString arquivoXmlCompleto; // the file found (path as the program names it), empty when none
    CorStatusNF cor = CorStatusNF::Fucsia;
    BotoesGerenciadorNF botoes;
    bool aguardeVisivel = false;
    QString aguardeTexto = QStringLiteral("Aguarde! Processando...");
    // NFS-e mode.
    QString captionAlterar;
    QString dataNFSe, competencia, vendedor;
};

class ListaGerenciadorNF {
public:
    FiltroGerenciadorNF filtro;
    QList<LinhaGerenciadorNF> linhas;
    int atual = -1;

    const LinhaGerenciadorNF* linhaAtual() const;

    // The default period, written only into an empty date field (Monday starts three days back).
    void Periodo_Padrao();
    // Lists the period (or, in text mode, the rows the typed text finds), in the logged branch unless
    // `todasFiliais`. False when a free text of 3 characters or fewer was refused: the period list was
    // shown again and the search is over.
    bool Monta_Consulta(bool modoTexto, bool todasFiliais);
    // Positions the list on the row the text names; true when found.
    bool Localiza_Na_Grade(const QString& texto);
    // The search of the period button (`somentePeriodo`), of showing and of "Pesquisar".
    void Pesquisa_NFs(bool somentePeriodo, bool mensagemVazio);
    // A change of the search edit: the default period back when the text is emptied; true when the typing
    // timer must be (re)started.
    bool Texto_Alterado(const QString& texto);
    // Names the statuses of every row (the XML folders read once).
    void Atualiza_Nome_Status();

    DetalhesGerenciadorNF Detalhes() const;
};

// The list's statement before its conditions: every row of the mode (NF-e or NFS-e) with the columns above.
QString Sql_Base_Gerenciador(bool nfse);

// "dd/mm/yy" (two-digit years are of this century); invalid when the text is no date.
QDate Data_Campo_Gerenciador(const QString& texto);

} // namespace pellurix::nfe
