#pragma once

#include "config/CamposConfig.h"
#include "config/GravacaoConfiguracao.h"

#include <QStringList>
#include <optional>

// The tabs "NF", "NFC-e" and "NFS-e" of the configuration screen: their declared fields (blocks 4, 5 and 6),
// what the load adds to the common pass and the checks that run before the save writes anything.
namespace pellurix {

QList<CampoConfig> Campos_Aba_NF();
QList<CampoConfig> Campos_Aba_NFCe();
QList<CampoConfig> Campos_Aba_NFSe();

// Piece n (0-3) of the complementary text, stored 1,000 characters a key.
QString Pedaco_Texto_Complementar(const QString& texto, int n);
// The NFS-e classification lists: the data files "ServicosLC116.txt", "CNAE.txt" and "NBS.txt" of the
// program's "Dados\" folder, one entry a line as the official lists publish them.
QStringList Lista_Servicos_LC116();
QStringList Lista_CNAE();
QStringList Lista_NBS();
// The note for the screens that offer those lists when any of the files is missing: the folder the installation
// reads them from, the files missing there and that the codes may be typed instead; empty when all are there.
QString Aviso_Listas_Servicos_Ausentes();
// The states of C_UfDestino, in the state table's order.
QStringList Lista_UF_Destino();
const QStringList& Tipos_SSL_Estacao();
// The service code (OS-RAMO_SERVICO) an entry of "Código do Serviço (LC 116) Prestado Pela Empresa" stores.
QString Ramo_Servico_Mostrado(const QString& mostrado);
// What the "Tipo de Sincronia no envio" of the NF-e and NFC-e tabs means for this program, told beside them.
QString Aviso_Sincronia_Lote_Unico();
// Told beside the NFC-e's "Série Utilizada" while the branch has no series stored (the field proposes 1).
QString Aviso_Serie_NFCe_Proposta();

// After the common load pass: the memo from its storage, the workstation's values, the defaults that follow
// other fields. Notes for the user ("title|text") go to `avisos`.
void Ajusta_Carga_Aba_NF(ValoresTela& tela, QStringList& avisos);
void Ajusta_Carga_Aba_NFCe(ValoresTela& tela);
void Ajusta_Carga_Aba_NFSe(ValoresTela& tela);

// Before the first write of the save.
std::optional<RecusaConfig> Verifica_Aba_NF(const ValoresTela& tela);
std::optional<RecusaConfig> Verifica_Abas_Notas(const ValoresTela& tela);

// The test pages of the printed invoice's printer: 137 compressed columns ("0123456789" repeated, 110 lines)
// or 80 normal ones ("1234567890", 94 lines), pages of the stored page length (66 or 94 lines without
// configuration rows), eight lines per inch; and the three lines that switch the printer to 8 lines per inch.
class RelatorioTexto;
RelatorioTexto Pagina_Teste_NF(bool comprimida);
RelatorioTexto Ativacao_8LPP_NF();

// The workstation's NFC-e emission and printer (its INI), written before the blocks.
void Grava_Estacao_NFCe(const ValoresTela& tela);

} // namespace pellurix
