/*
 * Keeps one payable on screen at a time: the fields are declared as data for TF_CadastroPadrao,
 * and the handlers move their text to and from the finance functions that read, store, delete and
 * settle. m_chave holds the stored row's key, 0 when there is none, and m_situacao its status, "Q"
 * once settled. Saving, cancelling, deleting, choosing from the consultation and settling all end
 * in carregar, which rereads the row so that the screen never relies on what was typed. The
 * buttons depend on both m_chave and estado(), so botoesDaDuplicata has to run after either one
 * changes.
 */
#include "finance/receivables_payables/forms/TF_DupPagar.h"

#include "finance/receivables_payables/DupPagar.h"
#include "finance/receivables_payables/FormasPagamentoPagar.h"
#include "finance/receivables_payables/forms/TF_Cons_DupPagar.h"
#include "finance/receivables_payables/forms/TF_DupPagarBaixa.h"
#include "finance/receivables_payables/forms/TF_InfoDupPagFormasPg.h"
#include "finance/receivables_payables/forms/TelasPagar.h"
#include "platform/Relogio.h"
#include "shared/cadastro/CampoDeclarado.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/datas/Datas.h"
#include "shared/financeiro/ConsultasFinanceiras.h"
#include "shared/forms/ConsultasCadastros.h"
#include "shared/forms/Formularios.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/numeros/FormatoNumero.h"
#include "shared/seguranca/Acesso.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace pellurix {

namespace {

using cadastro::campo;

// Control names used with texto, definirTexto and controle. definicaoDuplicataPagar repeats them
// as literals in the second argument of campo, so a name changed here must be changed there too.
const QString kTipo = QStringLiteral("C_TipoDoc");
const QString kNumero = QStringLiteral("C_NrDoc");
const QString kEmissao = QStringLiteral("C_DtEmissao");
const QString kVencimento = QStringLiteral("C_Vencimento");
const QString kValor = QStringLiteral("C_Valor");
const QString kFornecedor = QStringLiteral("C_For");
const QString kHistorico = QStringLiteral("C_Historico");
const QString kNotaPedido = QStringLiteral("C_NrNotaisFPed");
const QString kCentroCusto = QStringLiteral("C_CentroCusto");
const QString kFilial = QStringLiteral("C_CodFilial");
const QString kBanco = QStringLiteral("C_Banco");
const QString kHistoricoDetalhado = QStringLiteral("C_HistoricoDetalhado");
const QString kDespesa = QStringLiteral("C_Despesa");

DefinicaoCadastro definicaoDuplicataPagar()
{
    DefinicaoCadastro d;
    d.classe = QStringLiteral("TF_DupPagar");
    d.formulario = QStringLiteral("F_DupPagar");
    d.titulo = QStringLiteral("Cadastro de duplicatas a pagar (F_DupPagar) ");
    d.tabela = QStringLiteral("DUP_PAG");
    d.colunaChave = QStringLiteral("CHAVE_DUP_PAG");
    d.chave = campo("CHAVE_DUP_PAG", "C_Chave", "Chave", TipoCampo::Inteiro, 10);
    d.chaveOculta = true;
    // The two words of the document type list are compared literally in legendasDoTipo and written
    // by carregar. The 25 of HISTORICO is also the length to which definirNome cuts the supplier's
    // name.
    d.campos = {
        campo("DESPESA", "C_Despesa", "É Despesa", TipoCampo::SimNao, 1),
        campo("TIPO_DOC", "C_TipoDoc", "Tipo documento", TipoCampo::Lista, 10,
            { QStringLiteral("Duplicata"), QStringLiteral("Cheque") }),
        campo("NUMERO_DOC", "C_NrDoc", "Nr Duplicata", TipoCampo::Maiusculo, 17),
        campo("DATA_EMISSAO", "C_DtEmissao", "Emissão", TipoCampo::Data, 10),
        campo("DATA_VENCIMENTO", "C_Vencimento", "Vencimento", TipoCampo::Data, 10),
        campo("VALOR", "C_Valor", "Valor Duplicata", TipoCampo::Decimal, 18),
        campo("CODIGO_FORNECEDOR", "C_For", "Fornecedor", TipoCampo::Inteiro, 7),
        campo("HISTORICO", "C_Historico", "Histórico", TipoCampo::Maiusculo, 25),
        campo("NR_NF_OU_PEDIDO", "C_NrNotaisFPed", "Nr NF / Pedido", TipoCampo::Maiusculo, 7),
        campo("CCUSTO", "C_CentroCusto", "Centro de custos", TipoCampo::Inteiro, 7),
        campo("FILIAL", "C_CodFilial", "Filial", TipoCampo::Inteiro, 7),
        campo("NUMERO_BANCO", "C_Banco", "Banco", TipoCampo::Maiusculo, 7),
        campo("HISTORICO_DETALHADO", "C_HistoricoDetalhado", "Histórico detalhado", TipoCampo::Maiusculo, 92),
    };
    // The same prefix begins the rights tested below for settling (DPP_BX) and for cancelling a
    // settlement (DPP_CAN_BX).
    d.prefixoDireitos = QStringLiteral("DPP");
    return d;
}

// Makes a display field for values that the user doesn't type. NoFocus keeps Tab and clicks out of
// it; a largura of 0 leaves the minimum width alone. These fields are outside the definition, so
// the form fills and resets them itself.
QLineEdit* somenteLeitura(const char* nome, QWidget* pai, int largura = 0)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    if (largura > 0)
        e->setMinimumWidth(largura);
    return e;
}

QString textoValorDupPagar(const Decimal& v)
{
    return formatarComMascara(v, QStringLiteral(",0.00"));
}

// An invalid date gives empty text, so a payable without a payment date shows a blank field.
QString textoDataDupPagar(const QDate& d)
{
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

} // namespace

// The base constructor receives the definition first, so GrupoCampos and the controls returned by
// controle() can be used from the first line of this body.
TF_DupPagar::TF_DupPagar(QWidget* pai)
    : TF_CadastroPadrao(definicaoDuplicataPagar(), pai)
{
    BtnBaixar = botaoProprio("BtnBaixar", "Bai&xar", [this] { BtnBaixarClick(); });
    BtnCancelarBx = botaoProprio("BtnCancelarBx", "Cancel Ba&ixa", [this] { BtnCancelarBxClick(); });
    C_NomeFor = somenteLeitura("C_NomeFor", GrupoCampos, 260);
    C_NomeCentroCusto = somenteLeitura("C_NomeCentroCusto", GrupoCampos, 260);
    C_NomeFilial = somenteLeitura("C_NomeFilial", GrupoCampos, 260);
    C_NomeBanco = somenteLeitura("C_NomeBanco", GrupoCampos, 260);
    aoLadoDoCampo(kFornecedor, C_NomeFor);
    aoLadoDoCampo(kCentroCusto, C_NomeCentroCusto);
    aoLadoDoCampo(kFilial, C_NomeFilial);
    aoLadoDoCampo(kBanco, C_NomeBanco);
    BtnGerarChave = new QToolButton(GrupoCampos);
    BtnGerarChave->setObjectName(QStringLiteral("BtnGerarChave"));
    BtnGerarChave->setText(QStringLiteral("..."));
    BtnGerarChave->setToolTip(QStringLiteral("Gerar número"));
    connect(BtnGerarChave, &QToolButton::clicked, this, &TF_DupPagar::BtnGerarChaveClick);
    aoLadoDoCampo(kNumero, BtnGerarChave);

    C_DtPagto = somenteLeitura("C_DtPagto", this);
    C_TotalPago = somenteLeitura("C_TotalPago", this);
    C_TotalPago->setAlignment(Qt::AlignRight);
    DBGridPlanosPgGrid = new QTableWidget(0, 2, this);
    DBGridPlanosPgGrid->setObjectName(QStringLiteral("DBGridPlanosPgGrid"));
    DBGridPlanosPgGrid->setHorizontalHeaderLabels(
        { QStringLiteral("Forma de Pagamento"), QStringLiteral("Valor Pago") });
    DBGridPlanosPgGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGridPlanosPgGrid->verticalHeader()->hide();
    DBGridPlanosPgGrid->setColumnWidth(0, 300);
    DBGridPlanosPgGrid->horizontalHeader()->setStretchLastSection(true);
    DBGridPlanosPgGrid->setMaximumHeight(140);
    auto* pagamento = new QHBoxLayout;
    pagamento->addWidget(new QLabel(QStringLiteral("Data pagamento"), this));
    pagamento->addWidget(C_DtPagto);
    pagamento->addWidget(new QLabel(QStringLiteral("Total pago"), this));
    pagamento->addWidget(C_TotalPago);
    pagamento->addStretch();
    // Both insertions go just before the base layout's last item. With three items the payment
    // line takes index 2; the count is then four, so the grid takes index 3 and the former last
    // item stays last.
    if (auto* caixa = qobject_cast<QVBoxLayout*>(layout())) {
        caixa->insertLayout(caixa->count() - 1, pagamento);
        caixa->insertWidget(caixa->count() - 1, DBGridPlanosPgGrid);
    }

    // The signal comes only when the index really changes, so carregar and BtnNovoClick also call
    // legendasDoTipo themselves.
    if (auto* tipo = qobject_cast<QComboBox*>(controle(kTipo)))
        connect(tipo, &QComboBox::currentIndexChanged, this, &TF_DupPagar::legendasDoTipo);
    // editingFinished comes from the user's editing, not from setText, so code that writes one of
    // these codes has to call definirNome afterwards. The lambda copies codigo because the loop
    // variable is gone by the time it runs.
    for (const QString& codigo : { kFornecedor, kCentroCusto, kFilial, kBanco }) {
        if (auto* e = qobject_cast<QLineEdit*>(controle(codigo)))
            connect(e, &QLineEdit::editingFinished, this, [this, codigo] { definirNome(codigo); });
    }
    // Enter on a code that is not registered opens its look-up.
    aoEnterNoCampo(controle(kFornecedor), [this] {
        const QString codigo = texto(kFornecedor).trimmed();
        // A blank code goes straight to the look-up without a query. A negative answer means that
        // nothing was chosen and leaves the typed text as it was, while 0 is accepted as a code.
        if (codigo.isEmpty()
            || MostraCampo_Txt(QStringLiteral("FORNECE"), QStringLiteral("CODIGO"), codigo, QStringLiteral("CODIGO"))
                   .isEmpty()) {
            const int escolhido = Consulta_Fornecedor();
            if (escolhido >= 0)
                definirTexto(kFornecedor, QString::number(escolhido));
        }
        definirNome(kFornecedor);
    });
    aoEnterNoCampo(controle(kCentroCusto), [this] {
        // Unlike the other three codes, this one isn't tested first: the look-up receives the
        // typed text and whatever it returns replaces the field.
        definirTexto(kCentroCusto, Consulta_CentroDeCusto(texto(kCentroCusto).trimmed()));
        definirNome(kCentroCusto);
    });
    aoEnterNoCampo(controle(kBanco), [this] {
        const QString codigo = texto(kBanco).trimmed();
        if (MostraCampo_Txt(QStringLiteral("BANCOS"), QStringLiteral("CODIGO"), codigo, QStringLiteral("CODIGO"))
                .isEmpty()) {
            // An empty code in the returned pair means no choice, and the typed text stays. Bank
            // codes are handled as text throughout, not as numbers.
            const auto [escolhido, nome] = Consulta_Banco();
            if (!escolhido.isEmpty())
                definirTexto(kBanco, escolhido);
        }
        definirNome(kBanco);
    });
    aoEnterNoCampo(controle(kFilial), [this] {
        auto* codigo = qobject_cast<QLineEdit*>(controle(kFilial));
        // This look-up is given the code and name widgets themselves instead of returning a value.
        // definirNome then rereads the name, which also covers a code that was already registered.
        if (MostraCampo_Txt(
                QStringLiteral("FILIAIS"), QStringLiteral("CODIGO"), codigo->text().trimmed(), QStringLiteral("CODIGO"))
                .isEmpty())
            Consulta_Filial_MaskEdit(codigo, C_NomeFilial);
        definirNome(kFilial);
    });
    // The shared date check with its alert; an invalid date keeps the focus.
    for (const QString& data : { kEmissao, kVencimento })
        validarAoEnter(controle(data), [this, data] { return Valida_Data(texto(data), true); });
    // The signal belongs to the whole application and fires for focus moves in other windows too,
    // hence the comparison with this form's own control. Passing this as context ends the
    // connection when the form is destroyed. The state and blank tests keep a browsed row, or a
    // text already entered, from being overwritten.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* agora) {
        // Entering the detailed history proposes the short one.
        if (agora == controle(kHistoricoDetalhado) && estado() == EstadoCadastro::Editando
            && texto(kHistoricoDetalhado).trimmed().isEmpty())
            definirTexto(kHistoricoDetalhado, texto(kHistorico));
    });
    resize(760, 720);
    botoesDaDuplicata();
    BtnGerarChave->setEnabled(true);
}

// Turns a code into the name shown beside it. A control name that isn't one of the first three
// falls through to BANCOS, so it must be called only with the four code fields.
void TF_DupPagar::definirNome(const QString& controleCodigo)
{
    const QString codigo = texto(controleCodigo).trimmed();
    struct Nome {
        QString tabela;
        QLineEdit* destino;
    };
    const Nome n = controleCodigo == kFornecedor ? Nome { QStringLiteral("FORNECE"), C_NomeFor }
        : controleCodigo == kCentroCusto         ? Nome { QStringLiteral("CCUSTOS"), C_NomeCentroCusto }
        : controleCodigo == kFilial              ? Nome { QStringLiteral("FILIAIS"), C_NomeFilial }
                                                 : Nome { QStringLiteral("BANCOS"), C_NomeBanco };
    // A blank code clears the name without querying, so no name from an earlier row remains.
    n.destino->setText(codigo.isEmpty()
            ? QString()
            : MostraCampo_Txt(n.tabela, QStringLiteral("CODIGO"), codigo, QStringLiteral("NOME")));
    // The supplier's name is proposed as the history, cut to the 25 characters that the field
    // declares. It is written only while editing and only into a blank history, so a later change
    // of supplier leaves the first proposal in place.
    if (controleCodigo == kFornecedor && estado() == EstadoCadastro::Editando && texto(kHistorico).trimmed().isEmpty())
        definirTexto(kHistorico, C_NomeFor->text().left(25));
}

// Reads the codes from the screen, so callers fill or clear those fields first.
void TF_DupPagar::mostrarNomes()
{
    for (const QString& codigo : { kFornecedor, kCentroCusto, kFilial, kBanco })
        definirNome(codigo);
}

void TF_DupPagar::legendasDoTipo()
{
    const bool cheque = texto(kTipo) == QLatin1String("Cheque");
    auto* campos = qobject_cast<QFormLayout*>(GrupoCampos->layout());
    if (!campos)
        return;
    // Finds the form row that holds a control and changes its label. getWidgetPosition gives -1
    // for a control that isn't itself the row's field, as when it sits in a container with a
    // button beside it; the loop then looks for the row whose field widget is an ancestor of the
    // control. If neither search succeeds, the captions stay unchanged.
    const auto legenda = [campos](QWidget* campo, const QString& texto) {
        int linha = -1;
        QFormLayout::ItemRole papel = QFormLayout::FieldRole;
        campos->getWidgetPosition(campo, &linha, &papel);
        for (int i = 0; linha < 0 && i < campos->rowCount(); ++i) {
            QLayoutItem* item = campos->itemAt(i, QFormLayout::FieldRole);
            if (item && item->widget() && item->widget()->isAncestorOf(campo))
                linha = i;
        }
        if (linha < 0)
            return;
        if (auto* rotulo = qobject_cast<QLabel*>(campos->itemAt(linha, QFormLayout::LabelRole)->widget()))
            rotulo->setText(texto);
    };
    legenda(controle(kNumero), cheque ? QStringLiteral("Nr Cheque") : QStringLiteral("Nr Duplicata"));
    legenda(controle(kValor), cheque ? QStringLiteral("Valor Cheque") : QStringLiteral("Valor Duplicata"));
}

// Settling and its cancellation need a stored row that is not being edited, since both reload the
// row afterwards and would drop unsaved typing. The number proposal is for a new payable only:
// editing with m_chave at 0.
void TF_DupPagar::botoesDaDuplicata()
{
    const bool naTela = m_chave > 0 && estado() == EstadoCadastro::Navegando;
    BtnBaixar->setEnabled(naTela);
    BtnCancelarBx->setEnabled(naTela);
    BtnGerarChave->setEnabled(estado() == EstadoCadastro::Editando && m_chave == 0);
}

// Without a stored row the list is empty and no query is made, which clears the grid.
void TF_DupPagar::mostrarFormas()
{
    const QList<FormaPaga> formas = m_chave > 0 ? Formas_Pagas_DupPag(m_chave) : QList<FormaPaga>();
    // The rows must exist before setItem, which places items only inside the current size. The
    // table then owns the items and deletes them when they are replaced or removed.
    DBGridPlanosPgGrid->setRowCount(static_cast<int>(formas.size()));
    for (int i = 0; i < formas.size(); ++i) {
        DBGridPlanosPgGrid->setItem(i, 0, new QTableWidgetItem(formas[i].descricao));
        auto* valor = new QTableWidgetItem(formatarComMascara(formas[i].valor, QStringLiteral(",##0.00")));
        valor->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        DBGridPlanosPgGrid->setItem(i, 1, valor);
    }
}

// Brings the screen to the stored state of one payable, or to empty and idle. Every value is
// reread, so a caller passes just the key and needs no clearing of its own.
void TF_DupPagar::carregar(qint64 chave)
{
    LimpaCampos();
    C_DtPagto->clear();
    C_TotalPago->setText(QStringLiteral("0,00"));
    // A key of 0 and a key whose row no longer exists end the same way: d is empty, m_chave
    // becomes 0 and the state Ocioso. So m_chave is above 0 only for a row that was actually read.
    const std::optional<DuplicataPagar> d = chave > 0 ? Le_Duplicata_Pagar(chave) : std::nullopt;
    m_chave = d ? chave : 0;
    m_situacao = d ? d->situacao : QString();
    if (!d) {
        mostrarNomes();
        mostrarFormas();
        definirEstado(EstadoCadastro::Ocioso);
        botoesDaDuplicata();
        return;
    }
    definirTexto(QStringLiteral("C_Chave"), QString::number(chave));
    // The flag and the type are stored as letters and tested exactly after trimming: only "S"
    // marks an expense and only "C" a cheque. Other values appear as "N" and "Duplicata".
    definirTexto(kDespesa, d->despesa.trimmed() == QLatin1String("S") ? QStringLiteral("S") : QStringLiteral("N"));
    definirTexto(
        kTipo, d->tipoDoc.trimmed() == QLatin1String("C") ? QStringLiteral("Cheque") : QStringLiteral("Duplicata"));
    definirTexto(kNumero, d->numero);
    definirTexto(kEmissao, textoDataDupPagar(d->emissao));
    definirTexto(kVencimento, textoDataDupPagar(d->vencimento));
    definirTexto(kValor, textoValorDupPagar(d->valor));
    definirTexto(kFornecedor, QString::number(d->fornecedor));
    definirTexto(kHistorico, d->historico);
    definirTexto(kNotaPedido, d->nrNfPedido);
    definirTexto(kCentroCusto, QString::number(d->ccusto));
    definirTexto(kFilial, QString::number(d->filial));
    definirTexto(kBanco, d->banco.trimmed());
    definirTexto(kHistoricoDetalhado, d->historicoDetalhado);
    C_DtPagto->setText(textoDataDupPagar(d->pagamento));
    // A payable with no paid amount has an empty valorPago, for which a default Decimal is
    // formatted instead.
    C_TotalPago->setText(textoValorDupPagar(d->valorPago.value_or(Decimal())));
    // These calls come after the fields are filled because they read them back: the names from the
    // codes, the captions from the type. mostrarFormas needs m_chave, and botoesDaDuplicata needs
    // the final state.
    mostrarNomes();
    legendasDoTipo();
    mostrarFormas();
    HabilitaEdit(QStringLiteral("D"));
    definirEstado(EstadoCadastro::Navegando);
    botoesDaDuplicata();
}

void TF_DupPagar::BtnNovoClick()
{
    if (!direito(ComandoCadastro::Novo))
        return;
    // Key 0 makes BtnGravarClick send the entry as new. The row shown before is forgotten, so
    // cancelling a new entry leads to an empty screen and not back to that row.
    m_chave = 0;
    definirEstado(EstadoCadastro::Editando);
    HabilitaEdit(QStringLiteral("A"));
    LimpaCampos();
    DBGridPlanosPgGrid->setRowCount(0);
    C_DtPagto->clear();
    C_TotalPago->setText(QStringLiteral("0,00"));
    definirTexto(kDespesa, QStringLiteral("N"));
    // Starting values, written after LimpaCampos so that they survive it. The due date is 30
    // calendar days ahead, not one month: an issue on 1 April proposes 1 May, one on 1 May
    // proposes 31 May.
    const QDate hoje = plataforma::hoje();
    definirTexto(kFornecedor, QStringLiteral("1"));
    definirTexto(kEmissao, textoDataDupPagar(hoje));
    definirTexto(kVencimento, textoDataDupPagar(hoje.addDays(30)));
    definirTexto(kCentroCusto, QStringLiteral("2"));
    definirTexto(kFilial, QString::number(sessao().iCodigoFilial));
    definirTexto(kBanco, QStringLiteral("999"));
    definirTexto(kValor, QStringLiteral("0,00"));
    // The state is already Editando here, so resolving supplier 1 also puts that supplier's name
    // into the blank history.
    mostrarNomes();
    legendasDoTipo();
    // Replaces the status left by the row shown before, which could have been "Q".
    m_situacao = QStringLiteral("A");
    botoesDaDuplicata();
    focarNoInicio(kDespesa);
}

void TF_DupPagar::BtnEditarClick()
{
    // The finance function decides whether this payable may change; on a refusal the form stays in
    // browsing. m_chave is kept, so the later save is sent with the existing key.
    if (!Pode_Alterar_Duplicata_Pagar(m_chave))
        return;
    definirEstado(EstadoCadastro::Editando);
    HabilitaEdit(QStringLiteral("A"));
    botoesDaDuplicata();
    focarNoInicio(kDespesa);
}

// Collects the fields as typed text, including dates and amount, and leaves their conversion and
// checking to Grava_Duplicata_Pagar. Outside editing it does nothing.
void TF_DupPagar::BtnGravarClick()
{
    if (estado() != EstadoCadastro::Editando)
        return;
    DupPagarDigitada d;
    d.chave = m_chave;
    d.tipoDoc = texto(kTipo);
    d.numero = texto(kNumero);
    d.emissao = texto(kEmissao);
    d.vencimento = texto(kVencimento);
    d.valor = texto(kValor);
    d.fornecedor = texto(kFornecedor);
    d.historico = texto(kHistorico);
    d.nrNfPedido = texto(kNotaPedido);
    d.ccusto = texto(kCentroCusto);
    d.filial = texto(kFilial);
    d.banco = texto(kBanco);
    d.historicoDetalhado = texto(kHistoricoDetalhado);
    d.despesa = texto(kDespesa) == QLatin1String("S");
    const ResultadoDupPagar r = Grava_Duplicata_Pagar(d);
    // No key in the answer means that nothing was accepted: the form stays in editing with the
    // typed values, and the cursor goes to the field named in r.campo. A name absent from this
    // table moves no focus, so a new check on another field needs an entry here.
    if (!r.chave) {
        static const QHash<QString, QString> controles { { QStringLiteral("NUMERO"), kNumero },
            { QStringLiteral("VALOR"), kValor }, { QStringLiteral("EMISSAO"), kEmissao },
            { QStringLiteral("VENCIMENTO"), kVencimento }, { QStringLiteral("FORNECEDOR"), kFornecedor },
            { QStringLiteral("CCUSTO"), kCentroCusto }, { QStringLiteral("FILIAL"), kFilial },
            { QStringLiteral("BANCO"), kBanco } };
        if (controles.contains(r.campo))
            focarNoInicio(controles.value(r.campo));
        return;
    }
    // For a new payable this is where m_chave gets its first value, from the key in the answer.
    carregar(*r.chave);
}

void TF_DupPagar::BtnCancelarClick()
{
    HabilitaEdit(QStringLiteral("D"));
    // Rereading drops the typed changes of an existing payable. A new one still has key 0, which
    // clears the form and leaves it idle.
    carregar(m_chave);
}

void TF_DupPagar::BtnExcluirClick()
{
    // The screen is emptied only when the deletion succeeded; otherwise the payable stays on
    // display.
    if (Exclui_Duplicata_Pagar(m_chave))
        carregar(0);
}

void TF_DupPagar::BtnConsultarClick()
{
    TF_Cons_DupPagar consulta(this);
    if (consulta.exec() != QDialog::Accepted)
        return;
    // The dialog can be accepted without a chosen row, and then the payable on screen stays.
    if (const std::optional<LinhaDuplicataPagar> l = consulta.escolhida())
        carregar(l->chave);
}

void TF_DupPagar::BtnGerarChaveClick()
{
    // Overwrites a number already typed. The current key goes along, 0 for a payable not yet
    // stored.
    definirTexto(kNumero, Propoe_Numero_Duplicata_Pagar(m_chave));
    focarNoInicio(kNumero);
}

void TF_DupPagar::BtnBaixarClick()
{
    if (m_chave <= 0 || !Verifica_Acesso(QStringLiteral("DPP_BX"), true))
        return;
    // The status is the one read by the last carregar, so a settled payable is refused before the
    // dialog opens.
    if (m_situacao == QLatin1String("Q")) {
        ExibeMsg(QStringLiteral("A duplicata já foi baixada. Impossível baixa novamente."),
            QStringLiteral("ERRO DUP. BAIXADA"), MsgErro);
        return;
    }
    // An empty result means that the dialog was cancelled, and nothing is reread. After a
    // settlement the reload brings in the new status, the payment date, the total paid and the
    // payment forms.
    if (BaixarDuplicataPagar(m_chave))
        carregar(m_chave);
}

void TF_DupPagar::BtnCancelarBxClick()
{
    if (m_chave <= 0)
        return;
    // An open payable has no settlement to cancel. The right is tested before the explanation, so
    // a user without it doesn't get this message. A settled payable goes directly to
    // Cancela_Baixa_Duplicata_Pagar, and the row is reread only if that succeeds.
    if (m_situacao != QLatin1String("Q")) {
        if (Verifica_Acesso(QStringLiteral("DPP_CAN_BX"), true))
            ExibeMsg(QStringLiteral("A duplicata ainda não foi baixada. Impossível cancelar baixa."),
                QStringLiteral("ERRO CANCELAR BAIXA"), MsgErro);
        return;
    }
    if (Cancela_Baixa_Duplicata_Pagar(m_chave))
        carregar(m_chave);
}

// Sets up the payment forms window as well as this form's opener, so one call from the caller
// makes both available.
void registrarTelasPagar(const std::function<void(const QString&, std::function<void()>)>& registrar)
{
    registrarJanelaFormasPagar();
    registrar(QStringLiteral("TF_DupPagar"), Abridor_Formulario<TF_DupPagar>());
}

} // namespace pellurix
