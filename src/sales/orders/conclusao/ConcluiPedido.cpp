/*
 * Concludes an order: it checks the document, saves it, sends the saved copy to its outputs and
 * leaves a blank document for the next sale. BtnConcluirClick drives the sequence, and nothing is
 * written until VerificaConclusao has accepted the document. After the save, SaidaDocumentoGravado
 * works from the saved key, settles action and layout, and reaches the printers, e-mail and NFC-e
 * flow through saidaPedido(). One ResultadoConclusao travels through the output steps and collects
 * what was done and what was not. A failed output does not undo the save.
 */
#include "sales/orders/conclusao/ConcluiPedido.h"

#include "platform/Relogio.h"
#include "sales/orders/ClienteBloqueado.h"
#include "sales/orders/DocumentoPedido.h"
#include "sales/orders/LimiteCredito.h"
#include "sales/orders/RecuperacaoPedido.h"
#include "sales/orders/conclusao/SaidaPedido.h"
#include "sales/orders/fechamento/EditorPlanos.h"
#include "sales/orders/fechamento/PagamentosPedido.h"
#include "sales/orders/fechamento/Parcelas.h"
#include "sales/orders/fechamento/TotaisFechamento.h"
#include "sales/orders/fechamento/VerificaPlanos.h"
#include "sales/orders/gravacao/GravaDocumento.h"
#include "sales/orders/salvos/PedidoSalvo.h"
#include "sales/orders/salvos/TransferenciasPedido.h"
#include "sales/orders/salvos/VeioDaMesa.h"
#include "shared/config/ConfigFixada.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/fiscal/ArquivosXmlNFe.h"
#include "shared/fiscal/RamoServico.h"
#include "shared/impressao/ImpressaoCorrente.h"
#include "shared/impressao/LayoutVenda.h"
#include "shared/ini/ArquivoIni.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/numeros/FormatoNumero.h"
#include "shared/numeros/Numeros.h"
#include "shared/remoto/Remoto.h"

namespace pellurix {

namespace {
// Reads a text setting and trims it, so comparisons such as == "S" also hold for a padded value.
QString config(const char* chave)
{
    return Le_Config_Silencioso(QStringLiteral("TXT"), QString::fromLatin1(chave), false).trimmed();
}

// Reads one column of an employee's row, trimmed. The flags differ by column: the checks below
// expect "S" in VENDEDOR but "-1" in ENTREGADOR.
QString funcionario(int codigo, const char* coluna)
{
    return MostraCampo_Txt(
        QStringLiteral("FUNCIONA"), QStringLiteral("CODIGO"), QString::number(codigo), QString::fromLatin1(coluna))
        .trimmed();
}

// Answers false in every case, so a check can show its message and leave in one statement: return
// recusa(...).
bool recusa(const QString& texto, const QString& titulo, int tipo = MsgErro)
{
    ExibeMsg(texto, titulo, tipo);
    return false;
}

// An output nobody could produce on this workstation is said, never passed over.
void naoFeita(ResultadoConclusao& r, const QString& saida)
{
    r.naoFeitas << saida;
    ExibeMsg(QStringLiteral("O documento foi gravado, mas a saída \"") + saida
            + QStringLiteral("\" não está disponível nesta estação e não foi feita."),
        QStringLiteral("SAÍDA DO DOCUMENTO"), MsgAviso);
}

// Puts the output's name in exactly one of the two lists of the result. The failure path also
// shows a message, so a caller whose flow has already informed the user must fill naoFeitas
// itself.
void registrar(ResultadoConclusao& r, bool feita, const QString& saida)
{
    if (feita)
        r.saidas << saida;
    else
        naoFeita(r, saida);
}

QString tipoDocumento(int chave)
{
    return MostraCampo_Txt(
        QStringLiteral("VEN_BASIC"), QStringLiteral("CHAVE_TABELA"), QString::number(chave), QStringLiteral("TIPO_DOC"))
        .trimmed();
}

// Turns the stored document type into the kind that the text-mode prints take.
QString tipoTexto(int chave)
{
    return Tipo_Modo_Texto(tipoDocumento(chave));
}

QString filialDoDocumento(int chave)
{
    return MostraCampo_Txt(
        QStringLiteral("VEN_BASIC"), QStringLiteral("CHAVE_TABELA"), QString::number(chave), QStringLiteral("FILIAL"));
}

// One item with a service CFOP is enough. The codes are listed with comma and with point because
// the column is compared as text, so "5,933" and "5.933" are different values to the query.
bool temServico(int chave)
{
    return Consulta_Valor_SQL(QStringLiteral("select count(*) from VEN_ITENS where CHAVE_TABELA = ? and "
                                             "CFOP_ITENS in ('5,933', '6,933', '5.933', '6.933')"),
               { chave })
               .toInt()
        > 0;
}

// The branch is the one stored in the document, not the one of the session. The items are queried
// only when that branch is in DF, because the && stops at the first false side.
bool servicoNoDF(int chave)
{
    return Le_Config_Filial_Silencioso(
               QStringLiteral("TXT"), QStringLiteral("EMPRESA-UF"), filialDoDocumento(chave), false)
               .trimmed()
        == QLatin1String("DF")
        && temServico(chave);
}

// Decides what a coupon layout means for this order: show or reprint the NFC-e it already has, or
// issue one. Each way out that issues nothing comes before the call to emitirNFCe, so the order of
// these tests is what prevents a second note.
void ramoNFCe(const TIDDocVenda& doc, const QString& acao, ResultadoConclusao& r)
{
    const int chave = doc.CHAVE_TABELA.toInt();
    // The NFC-e issued from this order: the newest VEN_BASIC of the branch whose origin is its number.
    const int chaveNFCe = Consulta_Valor_SQL(QStringLiteral("select max(CHAVE_TABELA) from VEN_BASIC where ORIGEM_DOC "
                                                            "= ? and FILIAL = ?"),
        { doc.NR_PED_ORC_OS, sessao().iCodigoFilial })
                              .toInt();
    // With no matching document the maximum is null and chaveNFCe becomes 0. The status is then 0
    // too, and the order counts as having no NFC-e.
    const int status = chaveNFCe > 0 ? MostraCampo_Num(QStringLiteral("VEN_NF"), QStringLiteral("CHAVE_TABELA"),
                           QString::number(chaveNFCe), QStringLiteral("STATUS_NF"))
                                           .toInt()
                                     : 0;
    // Both statuses count as issued. Any other value, including the 0 used when there is no note,
    // goes on towards a new emission.
    const bool emitida = status == 100 || status == -50;
    // A request to view must not create a note, so it stops here when there is none to show.
    if (acao == QLatin1String("VISUALIZAR") && !emitida) {
        ExibeMsg(QStringLiteral("Este pedido não está associado a uma NFCe."), QStringLiteral("Visualização de NFCe"),
            MsgInformacao);
        return;
    }
    // An issued note is only printed or previewed again under its own key. Falling through from
    // here would issue another one for the same order.
    if (emitida) {
        registrar(
            r, saidaPedido().reimprimirNFCe(chaveNFCe, acao == QLatin1String("VISUALIZAR")), QStringLiteral("DANFC-e"));
        return;
    }
    // The question appears only for a DF branch with service items. Any answer other than RespSim
    // leaves without an entry in either list, since the user chose not to issue.
    if (servicoNoDF(chave)
        && ExibeMsg(QStringLiteral("IMPORTANTE !!!|Este modelo de NF foi proíbido no DF para PRESTAÇÃO DE "
                                   "SERVIÇOS.|Utilize o modelo NFS-e específico para esta operação.||Deseja realmente "
                                   "continuar assim mesmo ?||Caso você continue mesmo assim, a NF não terá validade e "
                                   "ainda pode haver multa para sua empresa.|Este item tem o CFOP 5,933/6,933 e é "
                                   "considerado como PRESTAÇÃO DE SERVIÇOS pela SEFAZ/DF.|Você não pode mais utilizar "
                                   "NFe / NFCe para prestação de serviços no DF."),
               QStringLiteral("ATENÇÃO!"), MsgPergunta)
            != RespSim)
        return;
    // Services on an NFC-e name the company's service; a sale without that setting is saved and told where to
    // set it, its NFC-e issued later.
    if (temServico(chave) && !Verifica_Ramo_Servico(filialDoDocumento(chave), QStringLiteral("NFC-e"))) {
        // Added to the list directly, without naoFeita, whose message would blame the workstation
        // for what is a missing setting.
        r.naoFeitas << QStringLiteral("NFC-e");
        return;
    }
    // An offline-contingency NFC-e of this order that was not authorised is sent again, never a second one.
    QString pendente = QStringLiteral("0");
    // pendente keeps its "0" when there is no contingency note, and emitirNFCe then receives 0 as
    // the pending key.
    if (Existe_NFCe_Contingencia(doc.NR_PED_ORC_OS))
        Chave_NFCe_Contingencia_Pendente(doc.NR_PED_ORC_OS, pendente);
    const QString saida = QStringLiteral("NFC-e");
    // There are three outcomes: issued, refused by an installed flow, or no flow installed. Only
    // the last one needs the message of naoFeita.
    if (saidaPedido().emitirNFCe(chave, pendente.toInt()))
        r.saidas << saida;
    else if (saidaPedido().emissaoNFCeDisponivel())
        r.naoFeitas << saida; // the flow told the user why no note was issued
    else
        naoFeita(r, saida);
}
} // namespace

// Handles the layouts that are not graphical pages or fiscal coupons, choosing by the saida of the
// layout name. The printed kinds are recorded under that layout name, while the electronic coupon
// is recorded by ramoNFCe under its own names.
void Emite_Documento(const TIDDocVenda& doc, const QString& acao, const QString& layoutDado, ResultadoConclusao& r)
{
    const int chave = doc.CHAVE_TABELA.toInt();
    switch (Le_Layout_Venda(layoutDado).saida) {
    case SaidaLayout::PaginaInteiraMatricial:
        // The full and half pages take their kind from the document's type. The receipt further
        // down uses the half page too, but with the fixed kind "REC" whatever the document is.
        registrar(
            r, saidaPedido().imprimirTexto(chave, QStringLiteral("PAGINA_INTEIRA"), tipoTexto(chave)), layoutDado);
        break;
    case SaidaLayout::MeiaPaginaMatricial:
        registrar(r, saidaPedido().imprimirTexto(chave, QStringLiteral("PAGINA_MEIA"), tipoTexto(chave)), layoutDado);
        break;
    case SaidaLayout::Comanda:
        registrar(r, saidaPedido().imprimirComanda(chave, config("PEDIDO-COMANDA_MODO_TEXTO") == QLatin1String("S")),
            layoutDado);
        break;
    case SaidaLayout::ReciboMatricial:
        registrar(
            r, saidaPedido().imprimirTexto(chave, QStringLiteral("PAGINA_MEIA"), QStringLiteral("REC")), layoutDado);
        break;
    case SaidaLayout::CupomEletronico:
        ramoNFCe(doc, acao, r);
        break;
    // Nothing is printed or recorded here. A layout that stands only for a credit document passes
    // through this case, and its output is made afterwards by SaidaDocumentoGravado.
    case SaidaLayout::Nenhuma:
        break;
    }
}

// Chooses action and layout, then runs the matching output. The workstation's ini setting comes
// first, then the choice dialog if the configuration demands it, then the default layout. Every
// return before the output leaves the document saved, so a new early exit should record its reason
// in r unless the user asked for it.
void SaidaDocumentoGravado(int chave, int administradoraTef, ResultadoConclusao& r)
{
    // The document data is loaded by key from what was saved, not taken from the screen's
    // document.
    const TIDDocVenda doc = Monta_IDDocVenda(QString::number(chave));
    const QString tipo = doc.TIPO_DOC.trimmed();
    EscolhaSaida escolha { QStringLiteral("IMPRIMIR"), config("Pedido-LayoutImpressaoSerImpresso") };
    if (Le_Config_Ini(QStringLiteral("C:\\Pellu_ConfigLocal\\Config_Pellurix_MaqLocal.ini"), QStringLiteral("GERAL"),
            QStringLiteral("TIPO_EMISSAO_NFCE"))
            .trimmed()
        == QLatin1String("0")) {
        // A workstation with this setting at "0" goes straight to the electronic coupon; neither
        // the default layout nor the dialog is considered.
        escolha = { QStringLiteral("IMPRIMIR"), QStringLiteral("CUPOM_ELETRONICO.LAY") };
    } else if (config("Pedido-ExigirLayoutImpressao") == QLatin1String("S")) {
        const auto escolhida = saidaPedido().escolher(chave, tipo == QLatin1String("ORC"));
        // An empty optional means the dialog could not be offered, which is reported. A user who
        // closes it by cancelling comes back as the action CANCELAR and is handled below without a
        // message.
        if (!escolhida) {
            naoFeita(r, QStringLiteral("escolha da impressão"));
            return;
        }
        escolha = *escolhida;
    }
    if (escolha.acao == QLatin1String("CANCELAR"))
        return;
    if (escolha.enviarVendaCaixaRemoto) {
        // The store's cashier issues the fiscal document; nothing else is output here. A failed send was
        // told to the user with the way to send the sale again.
        r.enviadaAoCaixaRemoto = true;
        if (remoto::Envia_Venda_Caixa_MySQL(chave))
            r.saidas << QStringLiteral("caixa remoto");
        else
            r.naoFeitas << QStringLiteral("caixa remoto");
        return;
    }
    // This is reached with the default layout unset, or with a choice that carries no layout. It
    // has its own message because the remedy is a setting, not another workstation.
    if (escolha.layout.trimmed().isEmpty()) {
        r.naoFeitas << QStringLiteral("impressão direta");
        ExibeMsg(QStringLiteral("O documento foi gravado, mas não foi impresso: nenhum leiaute padrão para impressão "
                                "direta está configurado.|Escolha um em Configurações, aba Pedido, \"Leiaute padrão "
                                "para impressão direta\", ou marque \"Escolher forma de impressão ao fechar pedido.\""),
            QStringLiteral("SAÍDA DO DOCUMENTO"), MsgAviso);
        return;
    }
    // The outputs read the chosen action and layout (the half page's two copies, the e-mail's file).
    impressaoCorrente().sAcaoImpressao = escolha.acao;
    // Both shared values must be set before any output call below, since the outputs read them
    // from here and not from their arguments.
    impressaoCorrente().sArquivoLayoutImpressao = escolha.layout;
    const LayoutVenda layout = Le_Layout_Venda(escolha.layout);
    const bool enviar = escolha.acao == QLatin1String("ENVIAR");
    // The order of these branches matters: graphical pages and fiscal coupons are taken out first,
    // then unknown names, and what remains is text mode. E-mail exists only for the graphical
    // pages; the other branches answer ENVIAR with a message.
    if (layout.pagina != PaginaLayout::Nenhuma) {
        if (enviar)
            registrar(r, saidaPedido().enviarEmail(doc, Rotulo_Documento_Venda(tipo) + QLatin1Char(':')),
                QStringLiteral("e-mail"));
        else
            registrar(r,
                saidaPedido().imprimirGrafico(
                    chave, layout.pagina == PaginaLayout::Meia, escolha.acao != QLatin1String("IMPRIMIR")),
                escolha.layout);
    } else if (layout.cupomFiscal) {
        // Printing issues the coupon at once. For VISUALIZAR the comma operator shows the error
        // first and then asks, and only the value of the question counts: RespSim issues the
        // coupon, anything else records nothing.
        if (enviar)
            ExibeMsg(QStringLiteral("Não é possível enviar cupom fiscal"), QStringLiteral("CUPOM FISCAL"), MsgErro);
        else if (escolha.acao != QLatin1String("VISUALIZAR")
            || (ExibeMsg(
                    QStringLiteral("Não é possível visualizar Cupom Fiscal"), QStringLiteral("CUPOM FISCAL"), MsgErro),
                ExibeMsg(QStringLiteral("Deseja emitir o cupom fiscal ?"), QStringLiteral("CUPOM FISCAL"), MsgPergunta)
                    == RespSim))
            registrar(r, saidaPedido().emitirCupomFiscal(chave, administradoraTef), QStringLiteral("cupom fiscal"));
    } else if (layout.saida == SaidaLayout::Nenhuma && layout.credito == CreditoLayout::Nenhum) {
        naoFeita(r, escolha.layout); // a name no output knows prints nothing
        return;
    } else if (enviar) {
        // Only a message is shown here, with no return, so the credit documents below are still
        // produced.
        ExibeMsg(QStringLiteral("Não é possível enviar documento modo texto"), QStringLiteral("DOCUMENTO MODO TEXTO"),
            MsgErro);
    } else {
        Emite_Documento(doc, escolha.acao, escolha.layout, r);
    }
    // The credit documents follow whatever was printed above, but never for a coupon copy.
    if (tipoDocumento(chave) != QLatin1String("ECF")) {
        if (layout.credito == CreditoLayout::NotasPromissorias)
            registrar(
                r, saidaPedido().imprimirNotasPromissorias(doc, escolha.acao), QStringLiteral("notas promissórias"));
        else if (layout.credito == CreditoLayout::Carne)
            registrar(r, saidaPedido().imprimirCarne(doc, escolha.acao), QStringLiteral("carnê"));
    }
}

// Runs the checks in a fixed order and stops at the first refusal. It also changes the document on
// the way: a pending payment line is recorded, the totals are recalculated and empty payment lines
// are removed. The later checks depend on those changes, so they cannot be moved above them.
bool VerificaConclusao(DocumentoPedido& d, QString* foco)
{
    FechamentoPedido& f = d.fechamento;
    // foco is optional, so every write to it goes through this test for null.
    const auto focar = [foco](const char* campo) {
        if (foco)
            *foco = QString::fromLatin1(campo);
    };
    const auto recusaEm = [&focar](const char* campo, const QString& texto, const QString& titulo, int tipo) {
        focar(campo);
        return recusa(texto, titulo, tipo);
    };
    // The tab keeps the codes as typed.
    const int vendedor = d.cliente.C_CodigoVen.trimmed().toInt();
    // Blank or non-numeric text becomes 0, which is looked up like any other code and finally
    // refused by the zero test at the end.
    const int entregador = d.cliente.C_CodigoEnt.trimmed().toInt();
    // A payment line still in the editor is recorded first (or the conclusion stops on its refusal).
    if (!RegistraPlanoPendente(d)) {
        focar("C_CodigoPlano");
        return false;
    }
    // The first payment check, made after the pending line had its chance to enter the list. With
    // bSugerirPagamento set, an empty list passes.
    if (!d.bSugerirPagamento && d.TabPlanos.isEmpty())
        return recusa(QStringLiteral("É necessário informar a forma de pagamento!"),
            QStringLiteral("FUNCIONÁRIO/VENDEDOR"), MsgAviso);
    // The totals are recalculated before anything is compared with C_TotalLiq or C_VrTroco, and
    // after the pending line was recorded.
    CalculaTotaisFechamento(d, true);
    if (funcionario(vendedor, "VENDEDOR") != QLatin1String("S"))
        return recusaEm("C_CodigoVen",
            QStringLiteral("Funcionário ") + QString::number(vendedor)
                + QStringLiteral(" não cadastrado|ou não está configurado como vendedor - MSG-18052017120220"),
            QStringLiteral("FUNCIONÁRIO/VENDEDOR"), MsgAviso);
    if (funcionario(entregador, "ENTREGADOR") != QLatin1String("-1"))
        return recusaEm("C_CodigoEnt",
            QStringLiteral("Funcionário ") + QString::number(entregador)
                + QStringLiteral(" não cadastrado|ou não está configurado como entregador - MSG-18052017120930"),
            QStringLiteral("FUNCIONÁRIO/ENTREGADOR"), MsgAviso);
    if (!d.temItens())
        return recusa(QStringLiteral("Você deve informar pelo menos um ítem|para que o documento seja concluído !"),
            QStringLiteral("CRIAR NOVO DOCUMENTO"));
    // The one-click payments conclude from the items tab: the blocked client is refused here too.
    if (!Libera_Cliente_Bloqueado(d)) {
        focar("C_CodigoClienteB");
        return false;
    }
    // Lines without a plan or without a value are not payments.
    d.TabPlanos.removeIf([](const PlanoPedido& linha) { return linha.CODIGO == 0 || linha.VR_LIQ.isZero(); });
    // A negative surcharge would be spread as a negative expense onto the last item.
    if (!Valida_Valor_Nao_Negativo(QStringLiteral("Acréscimo"), f.C_AcresVr)) {
        focar("C_AcresVr");
        return false;
    }
    // A discount that consumes the whole value leaves 0.00 and is refused, so the user is sent to
    // the discount field.
    if (f.C_TotalLiq <= Decimal())
        return recusaEm("C_DescPerc", QStringLiteral("Total Líquido nao pode ser zero ou negativo !"),
            QStringLiteral("TOTAL LÍQUIDO"), MsgErro);
    // Credit: what goes on the client's account and in post-dated cheques, against what he has free.
    Decimal aPrazo;
    // The two sums are independent. A BOLETO of 200.00, a CHEQ PRE of 150.00 and a DINHEIRO of
    // 50.00 give aPrazo 200.00 and chequePre 150.00; the cash counts in neither. A BOLETO line
    // whose name contains DATADO would count in both.
    Decimal chequePre;
    for (const PlanoPedido& p : d.TabPlanos) {
        const QString natureza = naturezaDoPlano(p.CODIGO);
        if (natureza == QLatin1String("BOLETO") || natureza == QLatin1String("ACUMULATIVO")
            || natureza == QLatin1String("PROMISSORIA"))
            aPrazo += p.VR_LIQ;
        if (natureza == QLatin1String("CHEQ PRE") || p.NOME.contains(QStringLiteral("DATADO")))
            chequePre += p.VR_LIQ;
    }
    // The release is requested only when the credit check says it is needed. A release that is not
    // given ends the conclusion.
    if (Precisa_Liberacao_Credito(d.cliente.credito, aPrazo, chequePre)
        && !LiberacaoVendaLimiteCredNegativo(d.cliente.C_CodigoClienteB, FxVerificaPlanoVista(d), aPrazo, chequePre))
        return false;
    // Copies the lines into the form VerificaTotalPlanos takes, leaving the last field empty.
    QList<LinhaPagamento> linhas;
    for (const PlanoPedido& p : d.TabPlanos)
        linhas << LinhaPagamento { p.ORDEM, p.CODIGO, p.NOME, p.VCTO, p.VR_LIQ, {} };
    // The answer is the text of the difference to show, and an empty text means the lines agree
    // with the total.
    const QString diferenca = VerificaTotalPlanos(
        f.C_TotalLiq, f.C_VrTroco, config("EMPRESA-UF") == QLatin1String("DF"), linhas, kCasasDinheiro);
    // Set ahead of the tests so that every refusal in this group points at the plan code,
    // including those made inside the two functions called below.
    focar("C_CodigoPlano");
    if (!diferenca.isEmpty())
        return recusa(diferenca, QStringLiteral("ERRO TOTAIS PLANOS / Total Líquido Documento"));
    if ((!d.TabPlanos.isEmpty() && !VerificaPrazoMedioPed(d)) || !VerificaPlanosPagamentoPed(d))
        return false;
    // Clears the plan field again, so neither the last refusal nor a success sends the user
    // anywhere.
    focar("");
    // A last guard on the codes themselves: if the employee table had a row 0 with both flags set,
    // the earlier lookups would accept it.
    if (vendedor == 0 || entregador == 0)
        return recusa(QStringLiteral("Houve um problema inesperado quando você entrou com sua senha de vendedor para "
                                     "este documento, o código de vendedor e/ou entregador não pode ser 0 (zero), "
                                     "documento não gravado, tente novamente."),
            QStringLiteral("Erro Gravando Pedido ou Orçamento"));
    return true;
}

// The save is the dividing line. Before it, every exit returns key 0; after it, the result carries
// the new key whatever happens to the outputs, and the document is always replaced by a blank one.
ResultadoConclusao BtnConcluirClick(
    DocumentoPedido& d, const OpcoesGravacaoPedido& opcoes, RecuperacaoPedido* recuperacao)
{
    ResultadoConclusao r;
    // The settings, each read once for the checks, the save and what goes out after it (the NFC-e...).
    const Config_Fixada configFixada;
    // Without an operation in progress the checks are not even run, so no message appears and foco
    // stays empty.
    if (d.Operacao == OperacaoDocumento::Nenhuma || !VerificaConclusao(d, &r.foco))
        return r;
    // A saved document loaded for editing is rewritten in place, with the transfers made for it so far.
    const bool alterando = d.Operacao == OperacaoDocumento::Alterando;
    // The transfers are loaded before AlteraPed_Master because the save receives them inside the
    // document.
    if (alterando)
        d.sTransferenciasDoPedido = Carrega_Transferencias_Pedido(d.ChaveTab_EM_EDICAO.toInt());
    const ResultadoGravacaoPedido gravado = alterando ? AlteraPed_Master(d, opcoes) : GravarPed(d, opcoes);
    if (!gravado.gravado()) {
        // Drops the transfers loaded above, so a failed attempt does not leave them in the
        // document still on screen.
        d.sTransferenciasDoPedido.clear();
        return r;
    }
    r.chave = gravado.chave;
    r.numero = gravado.numero;
    // The journal is closed before the outputs start, so trouble while printing cannot leave it
    // open for a document already saved.
    if (recuperacao)
        recuperacao->Finaliza_Documento();
    // Must come before the reset below, because the card administrator is still read from the
    // document.
    SaidaDocumentoGravado(gravado.chave, d.fechamento.CB_GP_TecBan, r);
    // The next sale starts blank, in the branch's default payment mode.
    const int tecBan = d.fechamento.CB_GP_TecBan;
    // Every field returns to its initial value in one step, so anything that must outlive the sale
    // has to be put back after this line.
    d = DocumentoPedido {};
    d.iChaveUltimoDocumento = gravado.chave;
    d.fechamento.CB_GP_TecBan = tecBan;
    const QString modo = config("Pedido-Formas_Pgto_Padrao");
    // With the setting empty, the mode a new DocumentoPedido starts with is kept.
    if (!modo.isEmpty())
        d.fechamento.sModoPagamento = modo;
    if (!r.enviadaAoCaixaRemoto)
        Venda_Da_Mesa_Concluida();
    return r;
}

} // namespace pellurix
